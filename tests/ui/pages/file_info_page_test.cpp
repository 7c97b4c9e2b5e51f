#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "platform/platform.h"
#include "res/templates/file_info_template.h"
#include "source_opening_fixture.h"
#include "ui/pages/split_option_page.h"

namespace {

using testing_support::FixturePath;

struct FactsCase {
  const char* name;
  int pst_type;
  const char* size_text;
  int total;
  const char* shown_type;
  const char* shown_total;
};

constexpr FactsCase kFactsCases[] = {
    {"Ansi", 1, "271360", 12, "ANSI PST", "12"},
    {"Unicode", 2, "5368709120", 294, "UNICODE PST", "294"},
    {"OtherKindShowsNoType", 3, "1", 1, "", "1"},
    {"NoKindNoSizeNoItems", 0, "", 0, "", "0"},
};

// The page shows what the shared state holds when its window is made.
class FileInfoPage : public SourceOpening {
 protected:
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
  EXPECT_EQ(page_.next_page(), info) << "the object stays with the main page";
}

TEST_F(FileInfoPage, NextOpensAFreshSplitOptionPageEachTime) {
  OpenFixture("ansi_appointment");
  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  CPomtrixPSTFileSplitOptionDlg* first = info->next_page();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsVisible());
  EXPECT_FALSE(info->IsVisible());
  QPointer<QWidget> first_window = first->window();

  info->Show();
  first->DestroyWindow();
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  ASSERT_NE(info->next_page(), nullptr);
  EXPECT_TRUE(info->next_page()->IsVisible());
  EXPECT_TRUE(first_window.isNull()) << "the first page went with its window";
}

}  // namespace
