// Items a full output file cannot take are counted and reported before the
// results, on the mailbox fixture store (Inbox 6, Sent Items 5).
// The file stops growing through the process's file-size limit, which fails a
// write with a cause that is neither a full disk nor the format's limit: a
// save that fails and is swallowed by the wrappers.

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/failure_log_capture.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/readpst_reading.h"

namespace {

namespace fs = std::filesystem;

// While it lives, no file of this process grows past `bytes`: a write beyond
// fails with EFBIG (the signal that would end the process is ignored).
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    previous_handler_ = signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t previous_handler_ = SIG_DFL;
};

// A new file with its folder tree fits; the messages' attachments do not all.
constexpr rlim_t kFullFileSize = 400 * 1024;
constexpr int kSelectedItems = 11;

struct EngineCase {
  const char* name;
  int (*engine)(engines::JobPage&, const engines::JobOptions&);
};
constexpr EngineCase kEngines[] = {
    {"SingleFile", &engines::SplitToSinglePst},
    {"FilePerFolder", &engines::SplitSeparateFolders},
    {"FilePerDateRange", &SplitJobTest::SplitIntoOneDateRange},
};

class LostItems : public SplitJobTest, public testing::WithParamInterface<EngineCase> {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }
};

TEST_P(LostItems, AreCountedAndReportedBeforeTheResults) {
  const engines::JobOptions options = Options(SourceFolders({"Inbox", "Sent Items"}), "",
                                              PstStoreFormat::Ansi, engines::kEncryptionNone);
  QStringList listed;
  FailureLogCapture failures;
  {
    const FileSizeLimit full(kFullFileSize);
    listed = RunEngine(GetParam().engine, options);
  }
  // Only the files that are there are listed: one that could not be finished may not be.
  int arrived = 0;
  for (const QString& file : listed) {
    if (!fs::exists(file.toStdString())) continue;
    for (const auto& [folder, items] :
         testing_support::ItemsPerFolderByPffExport(file.toStdString()))
      arrived += items;
    EXPECT_NO_THROW(testing_support::FoldersWithItemsByReadpst(file.toStdString()));
  }
  const int lost = kSelectedItems - arrived;
  ASSERT_GT(lost, 0) << "the limit let every item through";
  // Neither a full disk nor the format's limit: the write failed otherwise.
  const QString report = QStringLiteral(
                             "%1 item(s) could not be copied into the new PST file(s). Make sure "
                             "the destination folder can be written to and has free space, and "
                             "split again.")
                             .arg(lost);
  EXPECT_EQ(page_.shown, (QStringList{report, QString::fromUtf8(RecordingJobPage::kResultsShown)}));
  // ... and the results do not read as a complete success.
  EXPECT_EQ(page_.outcome.lost, lost);
  EXPECT_EQ(page_.outcome.copied, arrived);
  EXPECT_FALSE(page_.outcome.complete());
  EXPECT_TRUE(SourceUnchanged());
  // What the user is not shown is logged, naming the file it happened in.
  EXPECT_FALSE(failures.messages().filter(QString::fromStdString(output_dir().string())).isEmpty())
      << failures.messages().join('\n').toStdString();
}

// The new files are read back with their own password and encryption.
TEST_P(LostItems, NoReportWhenEveryItemArrives) {
  RunEngine(GetParam().engine, Options(SourceFolders({"Inbox", "Sent Items"}), "pw",
                                       PstStoreFormat::Ansi, engines::kEncryptionHigh));
  EXPECT_EQ(page_.shown, QStringList{QString::fromUtf8(RecordingJobPage::kResultsShown)});
  EXPECT_TRUE(page_.outcome.complete());
}

INSTANTIATE_TEST_SUITE_P(Engines, LostItems, testing::ValuesIn(kEngines),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
