/*
 * Tests the single-file information page. It renders whatever facts are in `theApp` when its
 * window is made: path, type, size and total. Its path link asks the desktop to show the file, and
 * Back and Next manage the page chain. Back hides this page's window and shows the main page,
 * while the object stays owned by the main page. Next after Back builds a new split-option page
 * with default choices, dropping the first page together with its window. `page_`, `OpenFixture`,
 * `ShownInfoPage` and `TextOf` come from the `SourceOpening` fixture.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QTreeWidgetItemIterator>

#include "platform/platform.h"
#include "res/templates/file_info_template.h"
#include "res/templates/split_option_template.h"
#include "source_opening_fixture.h"
#include "ui/pages/split_option_page.h"

namespace {

using testing_support::FixturePath;

// One row of shared facts and the text the page must show for them.
struct FactsCase {
  const char* name;
  int pst_type;
  const char* size_text;
  int total;
  const char* shown_type;
  const char* shown_total;
};

// Type 1 shows ANSI and 2 shows UNICODE; any other value shows an empty field. The size text is
// copied as it is, and the total is shown in decimal, 0 included.
constexpr FactsCase kFactsCases[] = {
    {"Ansi", 1, "271360", 12, "ANSI PST", "12"},
    {"Unicode", 2, "5368709120", 294, "UNICODE PST", "294"},
    {"OtherKindShowsNoType", 3, "1", 1, "", "1"},
    {"NoKindNoSizeNoItems", 0, "", 0, "", "0"},
};

// The page shows what the shared state holds when its window is made.
class FileInfoPage : public SourceOpening {
 protected:
  // Reassigning `page_owned_` destroys the page made on the previous pass before the new one is
  // created. This gives each table row a page built from that row's facts alone.
  CPomtrixSingleFileInfoDlg& MakePage() {
    page_owned_ = std::make_unique<CPomtrixSingleFileInfoDlg>(&page_);
    page_owned_->Create(&page_);
    page_owned_->Show();
    return *page_owned_;
  }

  std::unique_ptr<CPomtrixSingleFileInfoDlg> page_owned_;
};

TEST_F(FileInfoPage, ShowsTheSharedFactsAsText) {
  theApp.m_strPstPath = "/mail/archive 2019.pst";
  for (const FactsCase& row : kFactsCases) {
    SCOPED_TRACE(row.name);
    theApp.m_nPstType = row.pst_type;
    theApp.m_strPstSize = row.size_text;
    theApp.m_nTotalMails = row.total;
    CPomtrixSingleFileInfoDlg& info = MakePage();
    EXPECT_EQ(info.WindowText(), "Tarvix PST Split x86 v17.0");
    // The path is shown as it is, including the space, with no quoting.
    EXPECT_EQ(TextOf(info, res::file_info::kPathLink), "/mail/archive 2019.pst");
    EXPECT_EQ(TextOf(info, res::file_info::kFileType), row.shown_type);
    EXPECT_EQ(TextOf(info, res::file_info::kFileSize), row.size_text);
    EXPECT_EQ(TextOf(info, res::file_info::kTotalMails), row.shown_total);
  }
}

TEST_F(FileInfoPage, PathLinkShowsTheFileInTheFileManager) {
  OpenFixture("ansi_appointment");
  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  ui_driver::Click(&info->Control<QWidget>(res::file_info::kPathLink));
  EXPECT_EQ(desktop_.shown_files(), QStringList{PathText(FixturePath("ansi_appointment"))});
  EXPECT_TRUE(info->IsVisible());
}

TEST_F(FileInfoPage, BackShowsTheMainPageAndDropsThisWindow) {
  OpenFixture("ansi_appointment");
  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kBack));
  EXPECT_TRUE(page_.IsVisible());
  EXPECT_FALSE(info->HasWindow());
  // Back must not delete the page object; the main page still points at it as its next page.
  EXPECT_EQ(page_.next_page(), info) << "the object stays with the main page";
}

TEST_F(FileInfoPage, NextAfterBackOpensAFreshSplitOptionPage) {
  OpenFixture("ansi_appointment");
  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  CPomtrixPSTFileSplitOptionDlg* first = info->next_page();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(info->IsVisible());
  // `QPointer` turns null once the window is deleted, which lets the test see that the first page
  // was destroyed without touching a dangling pointer.
  QPointer<QWidget> first_window = first->window();

  // A person changes the choices, then goes back and comes again.
  auto& first_tree = first->Control<platform::TreeView>(res::split_option::kFolderTree);
  first_tree.setFocus();
  first_tree.setCurrentItem(first_tree.topLevelItem(0));
  // Space toggles the check box of the current item, so the first top-level folder becomes
  // unticked, as a person would leave it.
  QTest::keyClick(&first_tree, Qt::Key_Space);
  ASSERT_EQ(first_tree.topLevelItem(0)->checkState(0), Qt::Unchecked);
  ui_driver::Click(&first->Control<platform::RadioButton>(res::split_option::kSeparateFolders));
  ui_driver::Click(&first->Control<platform::PushButton>(res::split_option::kBack));
  EXPECT_TRUE(info->IsVisible());
  EXPECT_FALSE(first->HasWindow());
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  // The first page is released through deferred deletion. Processing the posted `DeferredDelete`
  // events here lets that deletion finish before `first_window` is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  CPomtrixPSTFileSplitOptionDlg* second = info->next_page();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->IsVisible());
  EXPECT_TRUE(first_window.isNull()) << "the first page went with its window";
  auto& tree = second->Control<platform::TreeView>(res::split_option::kFolderTree);
  ASSERT_GT(tree.topLevelItemCount(), 0);
  // Every folder at every depth must be ticked again, which shows the second page did not inherit
  // the choices made on the first.
  for (QTreeWidgetItemIterator it(&tree); *it; ++it)
    EXPECT_EQ((*it)->checkState(0), Qt::Checked) << (*it)->text(0).toStdString();
  EXPECT_TRUE(second->Control<platform::RadioButton>(res::split_option::kBySize).IsChecked());
  EXPECT_FALSE(
      second->Control<platform::RadioButton>(res::split_option::kSeparateFolders).IsChecked());
}

}  // namespace
