#pragma once

#include <QString>

#include "platform/dialog.h"
#include "ui/controls/label.h"
#include "ui/pages/wizard_dialog.h"

class RdoSession;

// The password dialog (template 165): shows the source path, and tries each typed password
// by opening the source on the main page's session; ends with OK once one is accepted.
// Modal, UI thread.
class CPomtrixPSTFilePasswordDlg : public WizardDialog {
 public:
  // Without a parent the running dialog belongs to the application's main window.
  explicit CPomtrixPSTFilePasswordDlg(platform::Dialog* parent = nullptr);

  // `session` is borrowed and must outlive the modal run.
  void SetPstFileAndSession(QString path, RdoSession* session);
  QString GetPassword() const;

 protected:
  bool OnInitDialog() override;

 private:
  void OnOkClicked();
  void OnHidePasswordClicked();
  void OnCancelClicked();
  void OnPathLinkClicked();

  CLabel m_lblPstPath;
  QString m_strPstPath;
  QString m_strPassword;
  RdoSession* m_pSession = nullptr;
};
