// The size split driven as a person drives it, from the main page through the
// split-option page to the size page's results, on a source the test writes:
// Inbox with eight messages and Sent Items with four, each a little over 1 MB.

#include <filesystem>
#include <memory>

#include <QProgressBar>
#include <QTest>
#include <QTimer>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "res/templates/results_template.h"
#include "res/templates/size_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"
#include "support/sized_source.h"
#include "ui/pages/size_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

namespace fs = std::filesystem;
namespace ids = res::size;
using testing_support::FolderItemCounts;

constexpr int kMegabyte = 1 << 20;

class SizeSplitWizard : public SplitWizardTest {
 protected:
  // From the main page to the size page, Inbox and Sent Items ticked, the size
  // "5" MB and the destination typed, the encryption row `encryption_row`.
  CPomtrixSplitPSTBySizeDlg& OpenSizePage(int encryption_row) {
    const fs::path source = temp_.path() / "mail.pst";
    testing_support::WriteSizedSource(source, {{u"Inbox", std::vector<int>(8, kMegabyte)},
                                               {u"Sent Items", std::vector<int>(4, kMegabyte)}});
    options_ = &OpenSplitOptionsOn(source);
    TickOnly(*options_, {"Inbox", "Sent Items"});
    CPomtrixSplitPSTBySizeDlg& page = ChooseSize(*options_);
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kSize), "5");
    ui_driver::TypeText(&page.Control<platform::Edit>(ids::kDestination),
                        QString::fromStdString(destination_.string()));
    auto& encryption = page.Control<platform::ComboBox>(ids::kEncryption);
    encryption.setFocus();
    for (int row = 0; row < encryption_row; ++row) QTest::keyClick(&encryption, Qt::Key_Down);
    return page;
  }

  CPomtrixSplitPSTBySizeDlg& ChooseSize(CPomtrixPSTFileSplitOptionDlg& options) {
    ui_driver::Click(&options.Control<platform::RadioButton>(res::split_option::kBySize));
    ui_driver::Click(&options.Control<platform::PushButton>(res::split_option::kNext));
    return *options.size_page();
  }

  // From now on the results dialog is read into listed_ and closed with OK.
  void AnswerResults() {
    results_ = std::make_unique<platform::ModalResponder>([this](platform::Dialog& dialog) {
      auto& list = dialog.Control<platform::ListView>(res::results::kFileList);
      for (int row = 0; row < list.ItemCount(); ++row) listed_.append(list.ItemText(row, 0));
      ui_driver::Click(&dialog.Control<platform::PushButton>(res::results::kOk));
    });
  }

  // Presses Split and serves the UI until the job is over and the main page back.
  void Split(CPomtrixSplitPSTBySizeDlg& page) {
    AnswerResults();
    auto& bar = page.Control<platform::ProgressBar>(ids::kProgress);
    QObject::connect(&bar, &QProgressBar::valueChanged, &bar,
                     [this](int value) { progress_.push_back(value); });
    ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
    EXPECT_TRUE(WaitFor([&] {
      return !page.IsVisible() && page.m_bRunning == 0 && !listed_.isEmpty() &&
             main_page_.IsVisible();
    }));
  }

  QString JobFile(int n) const {
    return QString::fromStdString(
        (JobFolder() / ("SizeBasedSplit" + std::to_string(n) + ".pst")).string());
  }

  CPomtrixPSTFileSplitOptionDlg* options_ = nullptr;
  QStringList listed_;
  std::vector<int> progress_;
  std::unique_ptr<platform::ModalResponder> results_;
};

TEST_F(SizeSplitWizard, FiveMegabyteFilesAsAPersonMakesThem) {
  CPomtrixSplitPSTBySizeDlg& page = OpenSizePage(2);
  Split(page);

  EXPECT_TRUE(JobFolder().filename().string().starts_with("SizeBased_"));
  EXPECT_EQ(listed_, (QStringList{JobFile(0), JobFile(1), JobFile(2)}));
  // Five messages pass 5 MB; four do not.
  const FolderItemCounts expected[] = {
      {{"Inbox", 5}}, {{"Inbox", 3}, {"Sent Items", 2}}, {{"Sent Items", 2}}};
  for (int n = 0; n < 3; ++n) {
    SCOPED_TRACE(n);
    const fs::path file = JobFile(n).toStdString();
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected[n]);
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
    EXPECT_EQ(info.file_type, "64-bit");
    EXPECT_EQ(info.encryption, "none");
  }
  EXPECT_EQ(ProfileStores(),
            (std::vector<std::string>{JobFile(0).toStdString(), JobFile(1).toStdString(),
                                      JobFile(2).toStdString()}));
  ASSERT_FALSE(progress_.empty());
  EXPECT_EQ(*std::max_element(progress_.begin(), progress_.end()), 12)
      << "the bar counts the ticked folders' items and reaches its end";
  EXPECT_EQ(page.Control<platform::ProgressBar>(ids::kProgress).maximum(), 12);
  EXPECT_TRUE(messages_.texts().empty());
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(SizeSplitWizard, AnsiForASourceOfThreeGibibytesMakesUnicodeFiles) {
  CPomtrixSplitPSTBySizeDlg& page = OpenSizePage(1);
  theApp.m_nPstFileSize = std::int64_t{3} << 30;  // as the main page measured it
  ui_driver::Click(&page.Control<platform::RadioButton>(ids::kAnsi));
  Split(page);

  ASSERT_EQ(listed_.size(), 3);
  for (const QString& file : listed_) {
    SCOPED_TRACE(file.toStdString());
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file.toStdString());
    EXPECT_EQ(info.file_type, "64-bit");
    EXPECT_EQ(info.encryption, "high");
  }
}

// The split-option page's Next replaces its size page; here the old one goes
// while its job runs. Its destruction must serve the worker's calls to the UI
// thread, stop the job, and neither show results nor bring back the main page.
TEST_F(SizeSplitWizard, PageDestroyedMidJobStopsItWithoutResults) {
  CPomtrixSplitPSTBySizeDlg& page = OpenSizePage(0);
  AnswerResults();
  // As the first message is saved (the job waits for its step of the bar),
  // the page is replaced: queued, so it goes outside its own bar's signal,
  // before the job's next call to the page is served.
  auto& bar = page.Control<platform::ProgressBar>(ids::kProgress);
  CPomtrixSplitPSTBySizeDlg* next_page = nullptr;
  bool replacing = false;
  QObject::connect(&bar, &QProgressBar::valueChanged, &bar, [&](int value) {
    if (value < 1 || replacing) return;
    replacing = true;
    QTimer::singleShot(0, [&] {
      options_->Show();
      next_page = &ChooseSize(*options_);
    });
  });
  ui_driver::Click(&page.Control<platform::PushButton>(ids::kSplit));
  ASSERT_TRUE(WaitFor([&] { return next_page != nullptr; }));

  EXPECT_TRUE(next_page->IsVisible());
  EXPECT_FALSE(main_page_.IsVisible());
  EXPECT_TRUE(listed_.isEmpty()) << "no results for a job whose page went";
  const fs::path first = JobFile(0).toStdString();
  EXPECT_GT(testing_support::ItemsPerFolderByPffExport(first).at("Inbox"), 0)
      << "the file being filled was finished and closed";
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(SizeSplitWizard, SecondSplitClickWhileStartingStartsOneJob) {
  CPomtrixSplitPSTBySizeDlg& page = OpenSizePage(0);
  AnswerResults();
  auto& split = page.Control<platform::PushButton>(ids::kSplit);
  ui_driver::Click(&split);
  EXPECT_FALSE(split.isEnabled()) << "disabled from the click on";
  ui_driver::Click(&split);
  ASSERT_TRUE(WaitFor([&] { return main_page_.IsVisible() && page.m_bRunning == 0; }));
  EXPECT_EQ(listed_.size(), 3) << "one job, one results dialog";
  std::vector<fs::path> jobs;
  for (const auto& entry : fs::directory_iterator(destination_)) jobs.push_back(entry.path());
  EXPECT_EQ(jobs.size(), 1u);
}

}  // namespace
