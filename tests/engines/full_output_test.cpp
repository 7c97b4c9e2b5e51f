// A new file that takes no more: its disk is full, or it has reached its
// format's size limit. The job tells the real cause once, lists and attaches
// only the files that are there, counts every item that went nowhere, and
// sends nothing more into a file that refused one. Source: the mailbox
// fixture store.

#include <filesystem>
#include <optional>
#include <string>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "com/dispatch_error.h"
#include "contract/store_contract.h"
#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "engines/size_split.h"
#include "recording_component.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/failure_log_capture.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/small_disk.h"

namespace {

namespace fs = std::filesystem;
using engines_test::RecordedCall;
using engines_test::RecordingComponent;

using Engine = int (*)(engines::JobPage&, const engines::JobOptions&);

QString DiskFullMessage(int lost, const QString& output_dir) {
  return QStringLiteral(
             "The disk holding the folder %2 is full, so the split stopped: %1 item(s) could "
             "not be copied into the new PST file(s). Free some space on that disk, or choose a "
             "folder on another disk, and split again.")
      .arg(lost)
      .arg(output_dir);
}

QString FileFullMessage(int lost) {
  return QStringLiteral(
             "%1 item(s) could not be copied: an ANSI PST file cannot grow past 2 GB. Choose the "
             "Unicode format, \"MS Outlook 2003/2007(or Higher version)\", for large files, and "
             "split again.")
      .arg(lost);
}

const QString kResults = QString::fromUtf8(RecordingJobPage::kResultsShown);

// --- A full disk ------------------------------------------------------------

// Inbox 6, Sent Items 5, Contacts 1, Calendar 1. A disk of this size takes the
// first new file with its tree, but not all of the attachments.
constexpr int kDiskItems = 13;
constexpr std::size_t kDiskBytes = 500 * 1024;

int SplitBySize100K(engines::JobPage& page, const engines::JobOptions& options) {
  return engines::SizeSplit(page, options, 100 * 1024, kDiskItems).Run();
}

struct DiskCase {
  const char* name;
  Engine engine;
};
constexpr DiskCase kDiskCases[] = {
    {"SingleFile", &engines::SplitToSinglePst},
    {"FilePerFolder", &engines::SplitSeparateFolders},
    {"FilePerDateRange", &SplitJobTest::SplitIntoOneDateRange},
    {"BySize", &SplitBySize100K},
};

// What the job did on the small disk: what the page was told, written by the
// child that ran it, and the files it left there, read back here.
struct DiskRun {
  QStringList shown;
  QStringList listed;
  engines::JobOutcome outcome;
  QStringList retried;  // failed tries of a call refused for the full disk that were retried
  int arrived = 0;      // items in the listed files, read back by pffexport
  int missing = 0;      // listed files that are not there
  int entries = 0;      // everything in the output folder, hidden files too
};

class FullDisk : public SplitJobTest, public testing::WithParamInterface<DiskCase> {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }

  // Runs the job with the output folder on a small disk of its own; false
  // when this machine cannot make one.
  bool RunOnSmallDisk(DiskRun& run) {
    const engines::JobOptions options =
        Options(SourceFolders({"Inbox", "Sent Items", "Contacts", "Calendar"}), "",
                PstStoreFormat::Unicode, engines::kEncryptionNone);
    const fs::path report = temp_.path() / "report.json";
    const fs::path left = temp_.path() / "left";
    const std::optional<int> code =
        testing_support::RunOnSmallDisk(output_dir(), kDiskBytes, left, [&] {
          const FailureLogCapture failures;
          page_.running = true;
          if (GetParam().engine(page_, options) != 1 || !page_.returned_to_main_page) return 2;
          return WriteReport(report, failures.messages());
        });
    if (!code) return false;
    EXPECT_EQ(*code, 0) << "the job did not end itself";
    ReadReport(report, run);
    ReadLeftFiles(left, run);
    return true;
  }

 private:
  int WriteReport(const fs::path& report, const QStringList& failures) const {
    QJsonObject out;
    out["shown"] = QJsonArray::fromStringList(page_.shown);
    out["listed"] = QJsonArray::fromStringList(page_.listed);
    out["lost"] = page_.outcome.lost;
    out["copied"] = page_.outcome.copied;
    const QString disk_full = QStringLiteral("0x80070070");
    QStringList retried;
    for (const QString& line : failures)
      if (line.contains(disk_full) && line.contains(QStringLiteral("retrying")))
        retried.append(line);
    out["retried"] = QJsonArray::fromStringList(retried);
    QFile file(QString::fromStdString(report.string()));
    if (!file.open(QIODevice::WriteOnly)) return 3;
    file.write(QJsonDocument(out).toJson());
    return 0;
  }

  static void ReadReport(const fs::path& report, DiskRun& run) {
    QFile file(QString::fromStdString(report.string()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject in = QJsonDocument::fromJson(file.readAll()).object();
    const auto texts = [&](const char* key) {
      QStringList list;
      for (const QJsonValue& value : in[key].toArray()) list.append(value.toString());
      return list;
    };
    run.shown = texts("shown");
    run.listed = texts("listed");
    run.outcome.lost = in["lost"].toInt();
    run.outcome.copied = in["copied"].toInt();
    run.retried = texts("retried");
  }

  // `left` holds what the small disk held when the job ended.
  static void ReadLeftFiles(const fs::path& left, DiskRun& run) {
    for (const QString& listed : run.listed) {
      const fs::path file = left / fs::path(listed.toStdString()).filename();
      if (!fs::exists(file)) {
        ++run.missing;
        continue;
      }
      for (const auto& [folder, items] : testing_support::ItemsPerFolderByPffExport(file))
        run.arrived += items;
    }
    run.entries =
        static_cast<int>(std::distance(fs::directory_iterator(left), fs::directory_iterator()));
  }
};

TEST_P(FullDisk, IsToldOnceAndEndsTheJobWithEveryItemAccountedFor) {
  DiskRun run;
  if (!RunOnSmallDisk(run)) GTEST_SKIP() << testing_support::kNoSmallDisk;
  const int lost = kDiskItems - run.arrived;
  ASSERT_GT(lost, 0) << "the disk took every item";
  // Once, the real cause, the folder named; under Unicode, never the ANSI limit.
  const QString output_folder = QString::fromStdString(output_dir().string()) + u'/';
  EXPECT_EQ(run.shown, (QStringList{DiskFullMessage(lost, output_folder), kResults}));
  EXPECT_EQ(run.outcome.lost, lost);
  EXPECT_EQ(run.outcome.copied, run.arrived);
  // Only files that are there are listed and attached.
  EXPECT_EQ(run.missing, 0);
  for (const std::string& attached : ProfileStores())
    EXPECT_TRUE(run.listed.contains(QString::fromStdString(attached))) << attached;
  // No file is begun after the one the disk ran out in ...
  EXPECT_LE(run.entries, run.listed.size() + 1);
  // ... and nothing refused for the full disk is tried again.
  EXPECT_TRUE(run.retried.isEmpty()) << run.retried.join('\n').toStdString();
  EXPECT_TRUE(SourceUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Engines, FullDisk, testing::ValuesIn(kDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A file at its format's limit -------------------------------------------

// Inbox 6, Sent Items 5. Each new file takes two items, then refuses the
// third as an ANSI file at 2 GB would (a test double: such a file is too
// large to make here).
constexpr int kLimitItems = 11;
constexpr int kSavesTaken = 2;

int SplitBySizeUnlimited(engines::JobPage& page, const engines::JobOptions& options) {
  return engines::SizeSplit(page, options, std::int64_t{1} << 40, kLimitItems).Run();
}

struct LimitCase {
  const char* name;
  Engine engine;
  int saves;  // saves the job makes: none after a refusal into the same file
  int lost;
  int files;
};
constexpr LimitCase kLimitCases[] = {
    // The rest go nowhere, without a try.
    {"SingleFile", &engines::SplitToSinglePst, 3, 9, 1},
    // Each folder's file refuses its third item; the next folder starts afresh.
    {"FilePerFolder", &engines::SplitSeparateFolders, 6, 4 + 3, 2},
    {"FilePerDateRange", &SplitJobTest::SplitIntoOneDateRange, 3, 9, 1},
    // The file that refused is closed; the next item opens the next file.
    {"BySize", &SplitBySizeUnlimited, 11, 3, 4},
};

class FullFile : public SplitJobTest, public testing::WithParamInterface<LimitCase> {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }
};

TEST_P(FullFile, RefusesOnceAndTakesNothingMore) {
  const LimitCase& row = GetParam();
  RecordingComponent component;
  int saves = 0;
  int saves_in_file = 0;
  component.BeforeEachCall([&](const RecordedCall& call) {
    if (call.kind != com::CallKind::kMethod) return;
    // A new file (not the source, nor a file read back) starts empty.
    if (call.id == contract::session::kOpenPstStore && call.args.at(1) != "I4:1") saves_in_file = 0;
    if (call.id != contract::message::kSave) return;
    ++saves;
    if (++saves_in_file > kSavesTaken)
      throw com::DispatchError(contract::kStatusFileTooLarge,
                               u"The file cannot grow past its format's limit.");
  });
  const QStringList listed =
      RunEngine(row.engine, Options(SourceFolders({"Inbox", "Sent Items"}), "",
                                    PstStoreFormat::Ansi, engines::kEncryptionNone));
  EXPECT_EQ(saves, row.saves);
  EXPECT_EQ(listed.size(), row.files);
  EXPECT_EQ(page_.outcome.lost, row.lost);
  EXPECT_EQ(page_.outcome.copied, kLimitItems - row.lost);
  EXPECT_EQ(page_.shown, (QStringList{FileFullMessage(row.lost), kResults}));
}

INSTANTIATE_TEST_SUITE_P(Engines, FullFile, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
