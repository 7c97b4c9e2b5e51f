/*
 * Lets the user pick a split mode and the source folders, then opens that mode's page.
 * OnInitDialog sets up the buttons and information texts and selects the by-size mode. It then
 * builds a check-box tree with one path for each entry of theApp.m_vecFolders; paths with the same
 * leading levels share tree items. Next gathers the checked items' folder paths, without repeats,
 * into theApp.m_arrSelectedFolders. It then sets theApp.m_nSplitMode and shows the mode's page,
 * which is held in a member; the single-PST and separate-folder modes share the output page.
 */
#include "ui/pages/split_option_page.h"

#include <array>
#include <exception>

#include <QSet>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/split_option_template.h"
#include "ui/controls/token.h"
#include "ui/pages/date_range_page.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/sender_page.h"
#include "ui/pages/size_page.h"

namespace {

namespace ids = res::split_option;

// The mutually exclusive mode radios: SelectMode ticks the one chosen and unticks the other four.
constexpr std::array<int, 5> kModeRadios = {ids::kBySize, ids::kByDate, ids::kBySender,
                                            ids::kSinglePst, ids::kSeparateFolders};

// One text for each information button, given to SetUpInformationButtons and restated by the info
// handlers.
constexpr WizardDialog::InformationButton kInformation[] = {
    {ids::kBySizeInfo,
     "Select this option to split large size PST file into number of PST file(s) on the basis "
     "of size. For example if original PST file size is 100 MB and you entered 50 MB then 4 "
     "PST files each having size 50 MB will be generated as output. Splitting process does not "
     "effect data integrity of original file. Content of original PST file will remain "
     "unaffected."},
    {ids::kByDateInfo,
     "Select this option to split large size PST file into single PST file according to "
     "selected data range. Output PST file contains emails of selected time range. Splitting "
     "process does not effect data integrity of original file. Content of original PST file "
     "will remain unaffected."},
    {ids::kBySenderInfo,
     "Select this option to split large size PST file into single PST file on the basis of "
     "selected sender or receiver email ID. A new PST file will contain emails of selected "
     "email ID. Splitting process does not effect data integrity of original file. Content of "
     "original PST file will remain unaffected."},
    {ids::kSinglePstInfo,
     "Select this option to split large size PST file into single PST file for selected "
     "folders. Splitting process does not effect data integrity of original file. Content of "
     "original PST file will remain unaffected."},
    {ids::kSeparateFoldersInfo,
     "Select this option to split large size PST file into output PST files on the basis of "
     "selected folders. This option will create separate PST file for every selected folder. "
     "Splitting process does not effect data integrity of original file. Content of original "
     "PST file will remain unaffected."},
};

// Icons of the strip by folder name: the first rule that matches wins.
struct IconRule {
  const char16_t* name;
  int icon;
};
// Whole folder names, compared ignoring case, in order; the first match gives the icon.
constexpr IconRule kIconsByName[] = {
    {u"Junk E-mail", 14},      {u"Inbox", 3},           {u"Outbox", 6},
    {u"RSS Feeds", 17},        {u"Sent Items", 7},      {u"Drafts", 2},
    {u"Deleted Items", 16},    {u"Large Mail", 15},     {u"Unread Mail", 15},
    {u"Categorized Mail", 15}, {u"Search Folders", 15},
};
// Tried only after the rules above and the "Search" substring test have not matched.
constexpr IconRule kIconsAfterSearch[] = {
    {u"Calendar", 1}, {u"Tasks", 8}, {u"Journal", 4}, {u"Notes", 5}, {u"Contacts", 11},
};
constexpr int kSearchIcon = 15;
constexpr int kOtherIcon = 10;

// Examples: "INBOX" gives 3 by a whole-name rule; "My Search Results" gives kSearchIcon by the
// substring test; "Archive" matches nothing and gives kOtherIcon.
int FolderIcon(const QString& name) {
  for (const IconRule& rule : kIconsByName)
    if (name.compare(QStringView(rule.name), Qt::CaseInsensitive) == 0) return rule.icon;
  // Case-sensitive, unlike the whole-name rules, so "my search" does not match this test.
  if (name.contains(u"Search", Qt::CaseSensitive)) return kSearchIcon;
  for (const IconRule& rule : kIconsAfterSearch)
    if (name.compare(QStringView(rule.name), Qt::CaseInsensitive) == 0) return rule.icon;
  return kOtherIcon;
}

}  // namespace

CPomtrixPSTFileSplitOptionDlg::CPomtrixPSTFileSplitOptionDlg(platform::Dialog* parent)
    : WizardDialog(ids::Template(), parent) {
  OnClicked(ids::kBySize, [this] { OnSplitBySizeClicked(); });
  OnClicked(ids::kByDate, [this] { OnSplitByDateClicked(); });
  OnClicked(ids::kBySender, [this] { OnSplitBySenderClicked(); });
  OnClicked(ids::kSinglePst, [this] { OnSinglePstClicked(); });
  OnClicked(ids::kSeparateFolders, [this] { OnSeparateFoldersClicked(); });
  OnClicked(ids::kBySizeInfo, [this] { OnSplitBySizeInfoClicked(); });
  OnClicked(ids::kByDateInfo, [this] { OnSplitByDateInfoClicked(); });
  OnClicked(ids::kBySenderInfo, [this] { OnSplitBySenderInfoClicked(); });
  OnClicked(ids::kSinglePstInfo, [this] { OnSinglePstInfoClicked(); });
  OnClicked(ids::kSeparateFoldersInfo, [this] { OnSeparateFoldersInfoClicked(); });
  OnClicked(ids::kBack, [this] { OnBackClicked(); });
  OnClicked(ids::kNext, [this] { OnNextClicked(); });
  OnClicked(ids::kHome, [this] { OnHomeClicked(); });
  OnClicked(ids::kHelpMenu, [this] { OnHelpMenuClicked(ids::kHelpMenu); });
  OnClicked(ids::kClose, [this] { OnCloseClicked(); });
}

CPomtrixPSTFileSplitOptionDlg::~CPomtrixPSTFileSplitOptionDlg() {
  m_pSizePage.reset();
  m_pDateRangePage.reset();
  m_pSenderPage.reset();
  m_pOutputPage.reset();
}

bool CPomtrixPSTFileSplitOptionDlg::OnInitDialog() {
  SetUpFrame();
  SetUpHelpMenuButton(ids::kHelpMenu);
  SetUpButton(ids::kClose, res::kImageClose, res::kImageCloseHot,
              QStringLiteral("Close the application"));
  SetUpButton(ids::kNext, res::kImageNext, res::kImageNextHot,
              QStringLiteral("Click next to continue the PST split process."));
  SetUpButton(ids::kBack, res::kImageBack, res::kImageBackHot,
              QStringLiteral("Click back to get on the previous page"));
  Control<platform::PushButton>(ids::kHome)
      .SetToolTip(QStringLiteral("Click home to get on the home page of the software"));
  SetUpInformationButtons(kInformation);
  Control<platform::StaticText>(ids::kWaitText).Hide();
  // By size is the mode selected when the page opens.
  OnSplitBySizeClicked();

  m_treeFolders = &Control<platform::TreeView>(ids::kFolderTree);
  // The strip is cut into 16x16 images, indexed by the numbers FolderIcon gives.
  m_treeFolders->SetImages(platform::CutImageStrip(platform::ResourceImage(res::kImageFolderIcons),
                                                   QSize(16, 16), QColor(0xFF, 0x00, 0xFF)));
  m_treeFolders->SetCheckBoxes(true);
  // Each folder is added by its index, which each item created for it stores as data.
  for (int i = 0; i < static_cast<int>(theApp.m_vecFolders.size()); ++i) AddFolderPathToTree(i);
  return true;
}

void CPomtrixPSTFileSplitOptionDlg::OnSplitBySizeClicked() { SelectMode(ids::kBySize); }

void CPomtrixPSTFileSplitOptionDlg::OnSplitByDateClicked() { SelectMode(ids::kByDate); }

void CPomtrixPSTFileSplitOptionDlg::OnSplitBySenderClicked() { SelectMode(ids::kBySender); }

void CPomtrixPSTFileSplitOptionDlg::OnSinglePstClicked() { SelectMode(ids::kSinglePst); }

void CPomtrixPSTFileSplitOptionDlg::OnSeparateFoldersClicked() {
  SelectMode(ids::kSeparateFolders);
}

void CPomtrixPSTFileSplitOptionDlg::OnSplitBySizeInfoClicked() {
  RestateInformation(ids::kBySizeInfo);
}

void CPomtrixPSTFileSplitOptionDlg::OnSplitByDateInfoClicked() {
  RestateInformation(ids::kByDateInfo);
}

void CPomtrixPSTFileSplitOptionDlg::OnSplitBySenderInfoClicked() {
  RestateInformation(ids::kBySenderInfo);
}

void CPomtrixPSTFileSplitOptionDlg::OnSinglePstInfoClicked() {
  RestateInformation(ids::kSinglePstInfo);
}

void CPomtrixPSTFileSplitOptionDlg::OnSeparateFoldersInfoClicked() {
  RestateInformation(ids::kSeparateFoldersInfo);
}

void CPomtrixPSTFileSplitOptionDlg::SelectMode(int radio_id) {
  for (int radio : kModeRadios) Control<platform::RadioButton>(radio).SetChecked(radio == radio_id);
}

void CPomtrixPSTFileSplitOptionDlg::AddFolderPathToTree(int index) {
  const PstFolderInfo folder = theApp.m_vecFolders[index];
  QString path = folder.strPath;
  // Leading white space only; the levels keep theirs.
  qsizetype start = 0;
  while (start < path.size() && path[start].isSpace()) ++start;
  path.remove(0, start);

  CToken levels(path);
  // Levels are split at backslashes; for example, "\\Top\\Inbox" gives "", "Top" and "Inbox", and
  // the first, empty level is skipped below.
  levels.SetDelimiters(QStringLiteral("\\"));
  platform::TreeItem parent = nullptr;
  while (levels.MoreTokens(false)) {
    const QString level = levels.GetNextToken();
    // Empty before the root's name: the backslashes a path starts with. Below
    // it, a folder whose name is empty, which holds mail like any other.
    if (level.isEmpty() && parent == nullptr) continue;
    // A level already in the tree is reused, so "Top\\Inbox" added after "Top\\Sent" hangs under
    // the same "Top" item.
    if (platform::TreeItem found = FindChildItemByName(level, parent)) {
      parent = found;
      continue;
    }
    const int icon = FolderIcon(level);
    // Joined, not formatted: a folder name may itself hold "%1".
    QString text = level;
    // Every level made for this path, not only the last, gets this folder's count (for example
    // "Inbox[12]"), bold type and index.
    if (folder.nItemCount != 0) text += u'[' + QString::number(folder.nItemCount) + u']';
    platform::TreeItem item = m_treeFolders->InsertItem(text, icon, icon, parent);
    if (folder.nItemCount != 0) m_treeFolders->SetItemBold(item, true);
    // The index into theApp.m_vecFolders, read back by FindChildItemByName and
    // CollectCheckedFolders.
    m_treeFolders->SetItemData(item, index);
    m_treeFolders->SetCheck(parent, true);
    // The parent is expanded so that its new child shows.
    if (parent != nullptr) m_treeFolders->Expand(parent);
    parent = item;
  }
}

platform::TreeItem CPomtrixPSTFileSplitOptionDlg::FindChildItemByName(
    QString name, platform::TreeItem parent) const {
  for (platform::TreeItem item = m_treeFolders->FirstChild(parent); item != nullptr;
       item = m_treeFolders->NextSibling(item)) {
    // Compares the name of the folder whose index the item stores with `name`, exactly and with
    // case.
    const auto index = static_cast<std::size_t>(m_treeFolders->ItemData(item));
    if (theApp.m_vecFolders[index].strName == name) return item;
  }
  return nullptr;
}

bool CPomtrixPSTFileSplitOptionDlg::CollectCheckedFolders() {
  // At least one ticked item is needed; with none, the user is told and Next does nothing more.
  const std::vector<platform::TreeItem> checked = m_treeFolders->CheckedItems();
  if (checked.empty()) {
    ShowMessage(QStringLiteral("Please select file(s) to save."));
    return false;
  }
  // A name holding a backslash shows as several levels, each an item of the
  // one folder: split twice, its mail would be copied twice.
  QSet<QString> collected;
  for (platform::TreeItem item : checked) {
    const auto index = static_cast<std::size_t>(m_treeFolders->ItemData(item));
    const QString& path = theApp.m_vecFolders[index].strPath;
    // Repeated paths are skipped; the first occurrence keeps its place in CheckedItems' order.
    if (!collected.contains(path)) {
      collected.insert(path);
      theApp.m_arrSelectedFolders.append(path);
    }
  }
  return true;
}

void CPomtrixPSTFileSplitOptionDlg::OnNextClicked() {
  platform::WaitCursor wait;
  auto& wait_text = Control<platform::StaticText>(ids::kWaitText);
  wait_text.Show();
  // Cleared first, so a second Next does not append to the paths of the first.
  theApp.m_arrSelectedFolders.clear();
  if (CollectCheckedFolders()) {
    try {
      // The wait text is hidden below whether the page opened or threw.
      OpenModePage();
    } catch (const std::exception&) {
      // The next page could not be made: this page stays as it is.
    }
  }
  wait_text.Hide();
}

void CPomtrixPSTFileSplitOptionDlg::OpenModePage() {
  const auto ticked = [this](int radio) {
    return Control<platform::RadioButton>(radio).IsChecked();
  };
  // SelectMode keeps one radio ticked, so exactly one branch runs. The mode is stored before its
  // page is made.
  if (ticked(ids::kBySize)) {
    theApp.m_nSplitMode = SplitMode::BySize;
    ShowNextPage(MakeNextPage(m_pSizePage));
  } else if (ticked(ids::kSinglePst)) {
    theApp.m_nSplitMode = SplitMode::SinglePst;
    // The single-PST and separate-folder modes share the output page; theApp.m_nSplitMode tells
    // them apart.
    ShowNextPage(MakeNextPage(m_pOutputPage));
  } else if (ticked(ids::kSeparateFolders)) {
    theApp.m_nSplitMode = SplitMode::SeparateFolders;
    ShowNextPage(MakeNextPage(m_pOutputPage));
  } else if (ticked(ids::kByDate)) {
    theApp.m_nSplitMode = SplitMode::ByDateRange;
    ShowNextPage(MakeNextPage(m_pDateRangePage));
  } else if (ticked(ids::kBySender)) {
    theApp.m_nSplitMode = SplitMode::BySender;
    ShowNextPage(MakeNextPage(m_pSenderPage));
  }
}

void CPomtrixPSTFileSplitOptionDlg::OnHomeClicked() { ReturnToMainPage(2); }
