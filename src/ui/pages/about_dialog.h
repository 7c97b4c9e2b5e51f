#pragma once

#include <QFont>

#include "platform/dialog.h"
#include "ui/pages/wizard_dialog.h"

// The About box (template 100): product name, links to the web site and the two mail
// addresses, a notice line and OK. Modal.
class CPomtrixAboutDlg : public WizardDialog {
 public:
  explicit CPomtrixAboutDlg(platform::Dialog* parent = nullptr);

 protected:
  bool OnInitDialog() override;

 private:
  QFont m_fontName;  // the two texts: Arial, semi-bold
};
