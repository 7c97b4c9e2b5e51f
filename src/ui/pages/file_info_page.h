#pragma once

#include <memory>

#include "platform/dialog.h"
#include "ui/controls/label.h"
#include "ui/pages/wizard_dialog.h"

class CPomtrixPSTFileSplitOptionDlg;

// The file-information page (template 200): the source's path as a link, its kind, its size
// in bytes and its total number of items, read from the shared state when the window is made.
// Next opens the split-option page. UI thread.
class CPomtrixSingleFileInfoDlg : public WizardDialog {
 public:
  explicit CPomtrixSingleFileInfoDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixSingleFileInfoDlg() override;

  // The split-option page Next made last (null before).
  CPomtrixPSTFileSplitOptionDlg* next_page() const { return m_pNextPage.get(); }

 protected:
  bool OnInitDialog() override;

 private:
  void OnNextClicked();
  void OnHelpMenuClicked();
  void OnPathLinkClicked();

  CLabel m_lblPstPath;
  std::unique_ptr<CPomtrixPSTFileSplitOptionDlg> m_pNextPage;
};
