#pragma once

#include <memory>

#include "platform/dialog.h"
#include "ui/pages/wizard_dialog.h"

// The main page (template 102): the user names the source PST here. It is the application's
// main window and runs modally for the whole program; later pages live inside its loop.
class CPomtrixToolsRIZIduduProjDlg : public WizardDialog {
 public:
  explicit CPomtrixToolsRIZIduduProjDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixToolsRIZIduduProjDlg() override;

 protected:
  bool OnInitDialog() override;
  void OnCloseClicked() override;

 private:
  void OnHelpMenuClicked();
  void OnNextClicked();
  void OnBrowseClicked();

  int m_nTotalItems = 0;  // running total of item counts during the folder walk
};
