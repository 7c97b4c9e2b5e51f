#pragma once

#include <memory>

#include <QString>

#include "platform/tree_view.h"
#include "ui/pages/wizard_dialog.h"

class CPomtrixSplitPSTBySizeDlg;
class CPomtrixRIZIduduByDateRangeDlg;
class CPomtrixRIZIduduDesPathDlg;
class CPomtrixSplitPSTSenderMailIdDlg;

// The split-option page (template 164): the source's folders as a tree with
// tri-state check boxes, and the five split modes. Next stores the ticked
// folders and the mode in the shared state and opens the mode's page.
class CPomtrixPSTFileSplitOptionDlg : public WizardDialog {
 public:
  explicit CPomtrixPSTFileSplitOptionDlg(platform::Dialog* parent = nullptr);
  ~CPomtrixPSTFileSplitOptionDlg() override;

  // The page Next made last, per kind (null before).
  CPomtrixRIZIduduDesPathDlg* output_page() const { return m_pOutputPage.get(); }
  CPomtrixSplitPSTSenderMailIdDlg* sender_page() const { return m_pSenderPage.get(); }
  CPomtrixRIZIduduByDateRangeDlg* date_range_page() const { return m_pDateRangePage.get(); }
  CPomtrixSplitPSTBySizeDlg* size_page() const { return m_pSizePage.get(); }

 protected:
  bool OnInitDialog() override;

 private:
  void OnNextClicked();
  void OnHomeClicked();
  // The mode radios: each ticks its own and unticks the other four.
  void OnSplitBySizeClicked();
  void OnSplitByDateClicked();
  void OnSplitBySenderClicked();
  void OnSinglePstClicked();
  void OnSeparateFoldersClicked();
  void SelectMode(int radio_id);
  void OnSplitBySizeInfoClicked();
  void OnSplitByDateInfoClicked();
  void OnSplitBySenderInfoClicked();
  void OnSinglePstInfoClicked();
  void OnSeparateFoldersInfoClicked();

  // Puts folder `index` of theApp.m_vecFolders into the tree.
  void AddFolderPathToTree(int index);
  // The first child of `parent` whose folder's name is exactly `name`; null when none.
  platform::TreeItem FindChildItemByName(QString name, platform::TreeItem parent) const;
  // Appends the ticked folders' paths to theApp.m_arrSelectedFolders; false
  // (after telling the user) when nothing is ticked.
  bool CollectCheckedFolders();
  // Opens the page of the ticked mode.
  void OpenModePage();

  platform::TreeView* m_treeFolders = nullptr;
  std::unique_ptr<CPomtrixSplitPSTBySizeDlg> m_pSizePage;
  std::unique_ptr<CPomtrixRIZIduduByDateRangeDlg> m_pDateRangePage;
  std::unique_ptr<CPomtrixSplitPSTSenderMailIdDlg> m_pSenderPage;
  std::unique_ptr<CPomtrixRIZIduduDesPathDlg> m_pOutputPage;
};
