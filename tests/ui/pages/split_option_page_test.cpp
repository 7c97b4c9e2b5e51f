// The split-option page built from a folder list as the main page's walk leaves
// it, and driven as a person would.

#include "ui/pages/split_option_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "app/wizard_values.h"
#include "platform/dialog_window.h"
#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/output_option_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "ui/page_look.h"
#include "ui/pages/date_range_page.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/sender_page.h"
#include "ui/pages/size_page.h"
#include "ui/ui_driver.h"

namespace {

namespace ids = res::split_option;

// The walk's records: each path's last level, and its item count.
void SetFolders(const std::vector<std::pair<QString, int>>& folders) {
  // Clears first because theApp is shared between tests; the fixture's destructor clears the list
  // as well.
  theApp.m_vecFolders.clear();
  for (const auto& [path, items] : folders)
    theApp.m_vecFolders.push_back({path, items, path.mid(path.lastIndexOf(u'\\') + 1)});
}

// Fixture for the page on its own, with no main page. Folders go straight into theApp before Open
// builds the page from them, and message boxes go to messages_.
class SplitOptionPage : public testing::Test {
 protected:
  ~SplitOptionPage() override { theApp.m_vecFolders.clear(); }

  CPomtrixPSTFileSplitOptionDlg& Open() {
    // Each Open makes a fresh page and destroys any earlier one, so SetFolders must be called
    // before it.
    page_ = std::make_unique<CPomtrixPSTFileSplitOptionDlg>();
    page_->Create(nullptr);
    page_->Show();
    return *page_;
  }
  platform::TreeView& Tree() { return page_->Control<platform::TreeView>(ids::kFolderTree); }
  QTreeWidgetItem* Item(const QString& text) {
    for (QTreeWidgetItemIterator it(&Tree()); *it; ++it)
      if ((*it)->text(0) == text) return *it;
    return nullptr;
  }
  void Click(QWidget& control) {
    // Clicks at the control's centre in window coordinates through the window handle, so the click
    // goes to whatever widget lies at that point.
    QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control.mapTo(control.window(), control.rect().center()));
  }
  // Space on the current item ticks or clears it.
  void Toggle(QTreeWidgetItem* item) {
    // Both focus and the current item are set, because the key goes to the tree and acts on its
    // current item.
    Tree().setFocus();
    Tree().setCurrentItem(item);
    QTest::keyClick(&Tree(), Qt::Key_Space);
  }
  void PressNext() { Click(page_->Control<platform::PushButton>(ids::kNext)); }

  platform::MessageResponder messages_;
  std::unique_ptr<CPomtrixPSTFileSplitOptionDlg> page_;
};

TEST_F(SplitOptionPage, StartsWithEveryFolderTickedAndExpanded) {
  SetFolders({{"\\\\Personal Folders", 0},
              {"\\\\Personal Folders\\Inbox", 5},
              {"\\\\Personal Folders\\Inbox\\Projects", 0},
              {"\\\\Personal Folders\\Deleted Items", 0}});
  Open();
  ASSERT_EQ(Tree().topLevelItemCount(), 1);
  // A folder that holds items shows its count in brackets, so Inbox with 5 items is found as
  // Inbox[5]. Empty folders show only the name.
  QTreeWidgetItem* inbox = Item("Inbox[5]");
  ASSERT_NE(inbox, nullptr);
  // Inbox, with 5 items, is bold; Deleted Items, with none, is not.
  EXPECT_TRUE(Tree().IsItemBold(inbox));
  EXPECT_FALSE(Tree().IsItemBold(Item("Deleted Items")));
  EXPECT_TRUE(Tree().IsExpanded(inbox));
  EXPECT_TRUE(Tree().IsExpanded(Item("Personal Folders")));
  for (QTreeWidgetItemIterator it(&Tree()); *it; ++it)
    EXPECT_EQ((*it)->checkState(0), Qt::Checked) << (*it)->text(0).toStdString();

  // With every folder ticked, Next selects all four paths in walk order and leaves the mode at its
  // default, by size.
  PressNext();
  EXPECT_EQ(theApp.m_arrSelectedFolders,
            (QStringList{"\\\\Personal Folders", "\\\\Personal Folders\\Inbox",
                         "\\\\Personal Folders\\Inbox\\Projects",
                         "\\\\Personal Folders\\Deleted Items"}));
  EXPECT_EQ(theApp.m_nSplitMode, SplitMode::BySize);
}

TEST_F(SplitOptionPage, UntickedLeafDropsItselfAndEveryFolderAboveIt) {
  SetFolders(
      {{"\\\\P", 0}, {"\\\\P\\A", 1}, {"\\\\P\\A\\B", 2}, {"\\\\P\\A\\C", 3}, {"\\\\P\\D", 0}});
  Open();
  // Only B is toggled, yet A and P also drop out of the selection, so only C and D remain.
  Toggle(Item("B[2]"));
  PressNext();
  EXPECT_EQ(theApp.m_arrSelectedFolders, (QStringList{"\\\\P\\A\\C", "\\\\P\\D"}));
}

TEST_F(SplitOptionPage, StoreWithoutSubfoldersNeedsATick) {
  // A store whose only folder is its root starts unticked. Next then shows the message and keeps
  // the page, the empty selection and the mode.
  SetFolders({{"\\\\Only", 0}});
  auto& page = Open();
  ASSERT_NE(Item("Only"), nullptr);
  EXPECT_EQ(Item("Only")->checkState(0), Qt::Unchecked);
  theApp.m_nSplitMode = SplitMode::SinglePst;
  PressNext();
  EXPECT_EQ(messages_.texts(), std::vector<QString>{"Please select file(s) to save."});
  EXPECT_TRUE(theApp.m_arrSelectedFolders.isEmpty());
  EXPECT_EQ(theApp.m_nSplitMode, SplitMode::SinglePst);
  EXPECT_TRUE(page.IsVisible());
}

TEST_F(SplitOptionPage, SiblingsOfOneNameShareOneItem) {
  // The duplicate Inbox row merges into one item, and X still ends up below it.
  SetFolders({{"\\\\P", 0}, {"\\\\P\\Inbox", 0}, {"\\\\P\\Inbox", 0}, {"\\\\P\\Inbox\\X", 0}});
  Open();
  EXPECT_EQ(Item("P")->childCount(), 1);
  EXPECT_EQ(Item("Inbox")->childCount(), 1);
}

// Other writers than Outlook make names that differ in case only, and a
// folder whose name is empty: each is a folder of its own, ticked and split
// like the rest, with its subfolders below it.
TEST_F(SplitOptionPage, CaseVariantsAndAnEmptyNameAreFoldersOfTheirOwn) {
  // The path ending in a backslash is a folder with an empty name, shown as just [8]. The path
  // with a doubled backslash sits below it. Every folder except the root holds 8 items.
  const QStringList paths = {"\\\\P",        "\\\\P\\Inbox", "\\\\P\\INBOX",
                             "\\\\P\\inbox", "\\\\P\\",      "\\\\P\\\\Below"};
  std::vector<std::pair<QString, int>> folders;
  for (const QString& path : paths) folders.push_back({path, path == "\\\\P" ? 0 : 8});
  SetFolders(folders);
  Open();
  // Inbox, INBOX, inbox and the empty name make four separate children of P.
  EXPECT_EQ(Item("P")->childCount(), 4);
  ASSERT_NE(Item("[8]"), nullptr);
  ASSERT_EQ(Item("[8]")->childCount(), 1);
  EXPECT_EQ(Item("[8]")->child(0)->text(0), "Below[8]");
  PressNext();
  // All six paths are selected, in the order given.
  EXPECT_EQ(theApp.m_arrSelectedFolders, paths);
}

// A name holding the path separator shows as two levels, both items of the
// one folder: ticked, it is selected once, or its mail would be copied twice.
TEST_F(SplitOptionPage, NameHoldingABackslashIsSelectedOnce) {
  // One folder whose name is a\b. The tree shows it as a[3] with b below it.
  SetFolders({{"\\\\P", 0}, {"\\\\P\\a\\b", 3}});
  Open();
  ASSERT_NE(Item("a[3]"), nullptr);
  PressNext();
  // The folder appears once in the selection, as its one path, next to the root.
  EXPECT_EQ(theApp.m_arrSelectedFolders, (QStringList{"\\\\P", "\\\\P\\a\\b"}));
}

// Folder names are the user's own text: a '%' in them is shown as it stands.
TEST_F(SplitOptionPage, FolderNamesHoldingPercentShowAsTheyStand) {
  struct Row {
    const char* name;
    int items;
    const char* text;
  };
  constexpr Row kRows[] = {
      {"Budget 100%1", 5, "Budget 100%1[5]"},
      {"Sales %2 off", 5, "Sales %2 off[5]"},
      {"%1%2%3", 12, "%1%2%3[12]"},
      {"50% done", 0, "50% done"},
      {"%L1 %%", 3, "%L1 %%[3]"},
  };
  std::vector<std::pair<QString, int>> folders{{"\\\\P", 0}};
  for (const Row& row : kRows) folders.push_back({QStringLiteral("\\\\P\\") + row.name, row.items});
  SetFolders(folders);
  Open();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_NE(Item(row.text), nullptr);
  }
  // Only Sales %2 off is cleared, so the other four folders are selected and the root \\P is not.
  Toggle(Item("Sales %2 off[5]"));
  PressNext();
  EXPECT_EQ(theApp.m_arrSelectedFolders, (QStringList{"\\\\P\\Budget 100%1", "\\\\P\\%1%2%3",
                                                      "\\\\P\\50% done", "\\\\P\\%L1 %%"}));
}

TEST_F(SplitOptionPage, FolderIconsFollowTheFolderNames) {
  struct Row {
    const char* name;
    int icon;
  };
  // Some names match regardless of case, since inbox and INBOX get the same image. Others do not:
  // my searches gets a different image from My Searches, the same one as Archive.
  constexpr Row kRows[] = {
      {"Junk E-mail", 14},
      {"inbox", 3},
      {"INBOX", 3},
      {"Outbox", 6},
      {"RSS Feeds", 17},
      {"Sent Items", 7},
      {"Drafts", 2},
      {"Deleted Items", 16},
      {"Large Mail", 15},
      {"Unread Mail", 15},
      {"Categorized Mail", 15},
      {"Search Folders", 15},
      {"My Searches", 15},
      {"my searches", 10},
      {"Calendar", 1},
      {"tasks", 8},
      {"Journal", 4},
      {"Notes", 5},
      {"Contacts", 11},
      {"Archive", 10},
  };
  std::vector<std::pair<QString, int>> folders{{"\\\\P", 0}};
  for (const Row& row : kRows) folders.push_back({QStringLiteral("\\\\P\\") + row.name, 0});
  SetFolders(folders);
  Open();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(Item(row.name), nullptr);
    EXPECT_EQ(Tree().ItemImage(Item(row.name)), row.icon);
  }
}

// Clicking the same radio a second time must keep it ticked. After each click, every other radio
// must be clear.
TEST_F(SplitOptionPage, ExactlyOneModeIsTicked) {
  SetFolders({{"\\\\P", 0}, {"\\\\P\\A", 0}});
  auto& page = Open();
  const int radios[] = {ids::kBySize, ids::kByDate, ids::kBySender, ids::kSinglePst,
                        ids::kSeparateFolders};
  for (int clicked : {ids::kSinglePst, ids::kSinglePst, ids::kBySender, ids::kSeparateFolders}) {
    Click(page.Control<platform::RadioButton>(clicked));
    for (int radio : radios)
      EXPECT_EQ(page.Control<platform::RadioButton>(radio).IsChecked(), radio == clicked);
  }
}

TEST_F(SplitOptionPage, NextOpensThePageOfTheMode) {
  struct Row {
    const char* name;
    int radio;
    int mode;
    int template_id;
  };
  // Size, date and sender each open a page of their own, while single and separate both open the
  // output-option page.
  constexpr Row kRows[] = {
      {"size", ids::kBySize, SplitMode::BySize, res::kTemplateSize},
      {"date", ids::kByDate, SplitMode::ByDateRange, res::kTemplateDateRange},
      {"sender", ids::kBySender, SplitMode::BySender, res::kTemplateSender},
      {"single", ids::kSinglePst, SplitMode::SinglePst, res::kTemplateOutputOption},
      {"separate", ids::kSeparateFolders, SplitMode::SeparateFolders, res::kTemplateOutputOption},
  };
  SetFolders({{"\\\\P", 0}, {"\\\\P\\A", 0}});
  auto& page = Open();
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // The page is shown again for each row, because Next hides it.
    page.Show();
    Click(page.Control<platform::RadioButton>(row.radio));
    PressNext();
    EXPECT_EQ(theApp.m_nSplitMode, row.mode);
    EXPECT_FALSE(page.IsVisible());
    bool found = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* dialog = dynamic_cast<platform::DialogWindow*>(window);
      if (dialog != nullptr && dialog->isVisible() && dialog->dialog() != nullptr &&
          dialog->dialog()->dialog_template().id == row.template_id)
        found = true;
    }
    EXPECT_TRUE(found);
  }
  // The last row leaves the output page the page opened.
  EXPECT_NE(page.output_page(), nullptr);
}

// The page as drawn: the banner, every control in its place and whole, all
// folders in view without scrolling, the wait text and Home hidden.
TEST_F(SplitOptionPage, LooksAsDesigned) {
  SetFolders({{"\\\\Personal Folders", 0},
              {"\\\\Personal Folders\\Inbox", 6},
              {"\\\\Personal Folders\\Inbox\\SubInbox", 0},
              {"\\\\Personal Folders\\Sent Items", 5},
              {"\\\\Personal Folders\\Calendar", 1},
              {"\\\\Personal Folders\\Contacts", 1},
              {"\\\\Personal Folders\\Deleted Items", 0},
              {"\\\\Personal Folders\\Junk E-mail", 0}});
  auto& page = Open();
  // Some folders unticked, so the empty boxes show beside the ticked ones.
  auto& tree = page.Control<platform::TreeView>(res::split_option::kFolderTree);
  // The root's first child is Inbox. Inbox's next sibling, Sent Items, and Inbox's own child,
  // SubInbox, are then cleared.
  const auto inbox = tree.FirstChild(tree.FirstChild(nullptr));
  tree.SetCheck(tree.NextSibling(inbox), false);
  tree.SetCheck(tree.FirstChild(inbox), false);
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!out.isEmpty()) page.window()->grab().save(out + "/split_option_page.png");

  page_look::ExpectControlsInsideAndApart(page);
  page_look::ExpectTextsWhole(page);
  page_look::ExpectImageAt(page_look::Drawn(page), platform::ResourceImage(res::kImageBanner),
                           QPoint(0, 0));
  EXPECT_FALSE(page.Control<platform::StaticText>(ids::kWaitText).isVisible());
  EXPECT_FALSE(page.Control<platform::PushButton>(ids::kHome).isVisible());
  int rows = 0;
  for (QTreeWidgetItemIterator it(&Tree()); *it; ++it, ++rows) {
    SCOPED_TRACE((*it)->text(0).toStdString());
    // Each row's rectangle lies inside the viewport, so all eight folders fit without scrolling.
    EXPECT_TRUE(Tree().viewport()->rect().contains(Tree().visualItemRect(*it)));
  }
  EXPECT_EQ(rows, 8);
  // Each mode radio stands where the page's design puts it (in dialog units), and its
  // information button right of its text.
  struct Mode {
    int radio;
    int info;
    QPoint at;
  };
  const Mode kModes[] = {{ids::kBySize, ids::kBySizeInfo, {244, 81}},
                         {ids::kByDate, ids::kByDateInfo, {244, 116}},
                         {ids::kBySender, ids::kBySenderInfo, {244, 150}},
                         {ids::kSinglePst, ids::kSinglePstInfo, {244, 183}},
                         {ids::kSeparateFolders, ids::kSeparateFoldersInfo, {241, 218}}};
  for (const Mode& mode : kModes) {
    auto& radio = page.Control<platform::RadioButton>(mode.radio);
    auto& info = page.Control<platform::PushButton>(mode.info);
    SCOPED_TRACE(radio.text().toStdString());
    // The design's dialog units go through DialogUnitsToPixels before they are compared with the
    // pixel position.
    EXPECT_EQ(radio.pos(),
              platform::DialogUnitsToPixels({mode.at.x(), mode.at.y(), 0, 0}).topLeft());
    EXPECT_LE(radio.x() + radio.sizeHint().width(), info.x());
    // Vertical centres less than 4 pixels apart count as the same line.
    EXPECT_LT(std::abs(radio.geometry().center().y() - info.geometry().center().y()), 4);
  }
}

// Long and deep folder names are never cut short: the tree scrolls sideways to them, and
// each item's whole text shows as its tip.
TEST_F(SplitOptionPage, LongFolderNamesScrollIntoViewAndShowAsTips) {
  const QString level = "Quarterly reports of the northern region, with their attachments";
  QString path = "\\\\Personal Folders";
  std::vector<std::pair<QString, int>> folders{{path, 0}};
  // Five nested levels of the same long name, each holding as many items as its depth, so the
  // deepest level shows [4].
  for (int depth = 0; depth < 5; ++depth) {
    path += "\\" + level;
    folders.emplace_back(path, depth);
  }
  SetFolders(folders);
  Open();
  QTreeWidgetItem* deepest = Tree().topLevelItem(0);
  while (deepest->childCount() > 0) deepest = deepest->child(0);
  ASSERT_EQ(deepest->text(0), level + "[4]");

  // QTreeView declares sizeHintForColumn protected; a call through the public base class still
  // reaches the tree's override.
  const QAbstractItemView& view = Tree();  // the widest item, as the view measures it
  EXPECT_GE(Tree().columnWidth(0), view.sizeHintForColumn(0)) << "no item is cut short";
  // The scroll range ends exactly at the end of the column: the column width minus the viewport
  // width.
  EXPECT_EQ(Tree().horizontalScrollBar()->maximum(),
            Tree().columnWidth(0) - Tree().viewport()->width())
      << "the scroll bar reaches the end of the widest item";

  const QRect row = Tree().visualItemRect(deepest);
  // Clamped at 0 in case the row starts left of the viewport; the point is 40 pixels into the row.
  const QPoint on_text(std::max(row.left(), 0) + 40, row.center().y());
  QHelpEvent tip(QEvent::ToolTip, on_text, Tree().viewport()->mapToGlobal(on_text));
  // A tooltip event sent directly stands in for hovering; the tip must be the item's full text.
  QApplication::sendEvent(Tree().viewport(), &tip);
  EXPECT_EQ(QToolTip::text().toStdString(), deepest->text(0).toStdString());
  const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!out.isEmpty()) page_->window()->grab().save(out + "/split_option_long_names.png");
}

// The page within the wizard, reached from the main page.
using SplitOptionPageInWizard = SplitWizardTest;

TEST_F(SplitOptionPageInWizard, BackFromTheNextPageKeepsTheTicksAndTheMode) {
  // Only Contacts stays ticked, so exactly one folder is selected.
  auto& page = OpenFixtureSplitOptions(testing_support::kMailbox);
  TickOnly(page, {"Contacts"});
  auto& output = ChooseMode(page, ids::kSeparateFolders);
  const QStringList selected = theApp.m_arrSelectedFolders;
  ASSERT_EQ(selected.size(), 1);
  // Back from the output page must bring this page back with its radio and ticks kept, and Next
  // must then give the same selection.
  ui_driver::Click(&output.Control<platform::PushButton>(res::output_option::kBack));

  ASSERT_TRUE(page.IsVisible());
  EXPECT_TRUE(page.Control<platform::RadioButton>(ids::kSeparateFolders).IsChecked());
  auto& tree = page.Control<platform::TreeView>(ids::kFolderTree);
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
    SCOPED_TRACE((*it)->text(0).toStdString());
    const bool contacts = (*it)->text(0).startsWith("Contacts");
    // Items are matched by prefix, because the text may end in a count.
    EXPECT_EQ((*it)->checkState(0) == Qt::Checked, contacts);
  }
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kNext));
  EXPECT_EQ(theApp.m_arrSelectedFolders, selected);
  EXPECT_EQ(theApp.m_nSplitMode, SplitMode::SeparateFolders);
}

}  // namespace
