// The size split on a source of chosen message sizes, its files read back
// with pffexport, readpst and pffinfo. The source: Inbox with four messages of
// one size s, Notes with none, Sent Items with two of a smaller size t, and Big
// with one message larger than 2s; limits are given in those sizes. All four
// folders are ticked.

#include "engines/size_split.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "com/dispatch.h"
#include "com/dispatch_error.h"
#include "com/registry.h"
#include "component/session_object.h"
#include "component/store_component.h"
#include "contract/store_contract.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"
#include "support/sized_source.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FolderItemCounts;

// 4 Inbox, 0 Notes, 2 Sent Items and 1 Big message. This is the count passed to SizeSplit and
// expected as the folder bar's maximum.
constexpr int kSourceItems = 7;

// These are the sizes as the written source stores them, read back from the file rather than taken
// from the sizes requested.
struct Sizes {
  std::int64_t s;      // each Inbox message
  std::int64_t t;      // each Sent Items message
  std::int64_t total;  // every message
};

class SizeSplitTest : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    const fs::path source = temp_.path() / "sized.pst";
    testing_support::WriteSizedSource(source, {{u"Inbox", {100'000, 100'000, 100'000, 100'000}},
                                               {u"Notes", {}},
                                               {u"Sent Items", {40'000, 40'000}},
                                               {u"Big", {400'000}}});
    // The ASSERTs guard the indexing below. s and t come from each folder's first message, and
    // total adds every stored message, Big included.
    auto stored = testing_support::StoredMessageSizes(source);
    ASSERT_EQ(stored[u"Inbox"].size(), 4u);
    ASSERT_EQ(stored[u"Sent Items"].size(), 2u);
    sizes_ = {stored[u"Inbox"][0], stored[u"Sent Items"][0], 0};
    for (const auto& [name, folder] : stored)
      for (std::uint32_t size : folder) sizes_.total += size;
    // The source must be selected before SourceFolders, which opens it to read its root path.
    UseSourceFile(source);
    folders_ = SourceFolders({"Inbox", "Notes", "Sent Items", "Big"});
  }

  QStringList Split(std::int64_t limit, int store_format = PstStoreFormat::Unicode,
                    int encryption = 0, const QString& password = {}) {
    return RunEngine(
        [&](engines::JobPage& page, const engines::JobOptions& options) {
          // limit is captured by reference, which holds because RunEngine calls the engine before
          // Split returns.
          return engines::SizeSplit(page, options, limit, kSourceItems).Run();
        },
        Options(folders_, password, store_format, encryption));
  }

  // The job's files as they lie in the output folder, in the order of their numbers.
  QStringList FilesMade() const {
    QStringList files;
    // Numbers are tried from 0 upward and the loop ends at the first missing one, so the list
    // matches the engine's numbering only while the engine leaves no gap.
    for (int n = 0; fs::exists(output_dir() / ("SizeBasedSplit" + std::to_string(n) + ".pst")); ++n)
      files.append(QString::fromStdString(
          (output_dir() / ("SizeBasedSplit" + std::to_string(n) + ".pst")).string()));
    return files;
  }

  Sizes sizes_;
  QStringList folders_;
};

std::set<std::string> FoldersOf(const FolderItemCounts& counts) {
  // Keeps only the folder names, for comparing with the set readpst reports.
  std::set<std::string> folders;
  for (const auto& [folder, items] : counts) folders.insert(folder);
  return folders;
}

struct RollCase {
  const char* name;
  // The limit is a function of Sizes because the stored sizes are known only after SetUp has
  // written the source.
  std::function<std::int64_t(const Sizes&)> limit;
  std::vector<FolderItemCounts> files;
};

void PrintTo(const RollCase& row, std::ostream* out) { *out << row.name; }

// Seven one-message files in folder order. Notes has no message and so adds no file.
const std::vector<FolderItemCounts> kEveryMessageAlone = {
    {{"Inbox", 1}},      {{"Inbox", 1}},      {{"Inbox", 1}}, {{"Inbox", 1}},
    {{"Sent Items", 1}}, {{"Sent Items", 1}}, {{"Big", 1}}};

// Big, larger than either limit of the first two rows, joins the open file
// and closes it.
const RollCase kRollCases[] = {
    {"TotalEqualToTheLimitKeepsTheFileOpen",
     [](const Sizes& z) { return 2 * z.s; },
     {{{"Inbox", 3}}, {{"Inbox", 1}, {"Sent Items", 2}, {"Big", 1}}}},
    {"OneByteOverTheLimitClosesTheFile",
     [](const Sizes& z) { return 2 * z.s - 1; },
     {{{"Inbox", 2}}, {{"Inbox", 2}}, {{"Sent Items", 2}, {"Big", 1}}}},
    {"EverythingFitsOneFile",
     [](const Sizes& z) { return z.total; },
     {{{"Inbox", 4}, {"Sent Items", 2}, {"Big", 1}}}},
    {"EveryMessageAlone", [](const Sizes&) { return 1; }, kEveryMessageAlone},
    {"LimitZeroGivesEveryMessageAFile", [](const Sizes&) { return 0; }, kEveryMessageAlone},
};

class SizeSplitRollOver : public SizeSplitTest, public testing::WithParamInterface<RollCase> {};

TEST_P(SizeSplitRollOver, PutsEveryMessageIntoExactlyOneFile) {
  const RollCase& row = GetParam();
  const QStringList listed = Split(row.limit(sizes_));

  // The listed files must be exactly those on disk, in number order, and the profile must hold the
  // same files in the same order.
  EXPECT_EQ(listed, FilesMade());
  ASSERT_EQ(listed.size(), static_cast<qsizetype>(row.files.size()));
  for (int i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(listed[i].toStdString());
    const fs::path file = listed[i].toStdString();
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), row.files[i]);
    EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file), FoldersOf(row.files[i]));
  }
  std::vector<std::string> attached;
  for (const QString& file : listed) attached.push_back(file.toStdString());
  EXPECT_EQ(ProfileStores(), attached);
  // Only the results dialog appears; a lost-items message would also show up in this list.
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown}) << "nothing was lost";
  EXPECT_EQ(page_.folder_bar.maximum, kSourceItems);
  EXPECT_EQ(page_.folder_bar.position, kSourceItems) << "the bar ends at its maximum";
  EXPECT_TRUE(SourceUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Engines, SizeSplitRollOver, testing::ValuesIn(kRollCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A store session whose log-off is refused while `refusals` lasts (each try
// takes one), so it stays on its file; every other call goes to a real session.
class StuckLogoffSession : public com::Dispatch {
 public:
  static inline std::atomic<int> refusals{0};

  com::Variant Invoke(com::DispId id, com::CallKind kind,
                      std::span<const com::Variant> args) override {
    // Only Logoff method calls use up a refusal. Property reads and all other calls pass through
    // to the real session.
    if (id == contract::session::kLogoff && kind == com::CallKind::kMethod && refusals > 0) {
      --refusals;
      // 0x80004005 is the standard E_FAIL result.
      throw com::DispatchError(0x80004005, u"Log-off refused");
    }
    return real_->Invoke(id, kind, args);
  }

 private:
  com::DispatchPtr real_ = component::MakeSessionObject();
};

TEST_F(SizeSplitTest, FullFileThatWillNotLogOffIsNotFilledFurther) {
  com::RegisterClass(contract::kSessionProgId,
                     [] { return com::MakeDispatch<StuckLogoffSession>(); });
  // Two refusals cover both log-off tries for the first file, so that file stays open on its
  // store.
  StuckLogoffSession::refusals = 2;  // the first file's log-off, both tries
  const QStringList listed = Split(2 * sizes_.s);
  component::RegisterStoreComponent();

  // Reaching zero shows both refusals were used.
  EXPECT_EQ(StuckLogoffSession::refusals, 0);
  // This is the same split as the 2s row of the table: the stuck file takes no message after it
  // was full.
  const std::vector<FolderItemCounts> expected = {{{"Inbox", 3}},
                                                  {{"Inbox", 1}, {"Sent Items", 2}, {"Big", 1}}};
  ASSERT_EQ(listed.size(), 2);
  for (int i = 0; i < listed.size(); ++i) {
    SCOPED_TRACE(listed[i].toStdString());
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(listed[i].toStdString()), expected[i]);
  }
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown}) << "nothing was lost";
}

// With no folder ticked and an item count of 0, no file is made, the folder bar is never set, and
// only the results dialog appears.
TEST_F(SizeSplitTest, NoTickedFolderMakesNoFile) {
  const QStringList listed = RunEngine(
      [&](engines::JobPage& page, const engines::JobOptions& options) {
        return engines::SizeSplit(page, options, sizes_.total, 0).Run();
      },
      Options({}, {}, PstStoreFormat::Unicode, 0));
  EXPECT_TRUE(listed.isEmpty());
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown});
  EXPECT_EQ(page_.folder_bar.maximum, -1) << "no progress shown";
  EXPECT_TRUE(fs::is_empty(output_dir()));
}

TEST_F(SizeSplitTest, FirstFileTakesTheFirstFreeNumber) {
  const fs::path taken = output_dir() / "SizeBasedSplit0.pst";
  // A copy of the source occupies number 0, so the job's first file must be number 1. The snapshot
  // shows the taken file is left alone.
  fs::copy_file(source_, taken);
  const testing_support::FileSnapshot taken_bytes(taken);
  const QStringList listed = Split(sizes_.total);

  const fs::path first = output_dir() / "SizeBasedSplit1.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(first.string())});
  EXPECT_EQ(testing_support::StoreNameByReadpst(first), "TARVIX_SIZEBASEDSPLIT1");
  EXPECT_TRUE(taken_bytes.Unchanged()) << "a file already there is never written";
}

TEST_F(SizeSplitTest, StopInTheMiddleOfAFolderFinishesTheOpenFile) {
  // Clearing running when the status for the second Inbox message appears acts as Stop. With a
  // limit of total, every message would otherwise go into one file.
  page_.on_status = [this](engines::ProgressLine, const QString& text) {
    if (text.startsWith("Saving email 2 from 4")) page_.running = false;  // Stop, answered Yes
  };
  const QStringList listed = Split(sizes_.total);

  const fs::path file = output_dir() / "SizeBasedSplit0.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), (FolderItemCounts{{"Inbox", 2}}))
      << "the message being saved is finished, no later one begun; empty folders removed";
  EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file), std::set<std::string>{"Inbox"});
  // The folder bar stops at 2, the number of messages finished.
  EXPECT_EQ(page_.folder_bar.position, 2);
  EXPECT_EQ(page_.shown, QStringList{RecordingJobPage::kResultsShown});
}

TEST_F(SizeSplitTest, FormatPasswordAndEncryptionReachEveryFile) {
  const QStringList listed =
      Split(2 * sizes_.s - 1, PstStoreFormat::Ansi, 2 /* high */, QStringLiteral("pw"));
  ASSERT_EQ(listed.size(), 3);
  for (const QString& file : listed) {
    SCOPED_TRACE(file.toStdString());
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file.toStdString());
    EXPECT_EQ(info.file_type, "32-bit");
    EXPECT_EQ(info.encryption, "high");
    EXPECT_EQ(info.password_checksum, "0xe15e9d69");  // zlib: crc32(b"pw", ~0) ^ ~0
  }
}

TEST_F(SizeSplitTest, FileThatCannotBeCreatedIsToldAndItsItemsReportedLost) {
  engines::JobOptions options = Options(folders_, {}, PstStoreFormat::Unicode, 0);
  // The output folder does not exist. The trailing slash matches the form Options builds, onto
  // which the engine appends file names.
  options.m_strOutputDir = QString::fromStdString((temp_.path() / "missing").string()) + u'/';
  RunEngine(
      [&](engines::JobPage& page, const engines::JobOptions& job) {
        return engines::SizeSplit(page, job, sizes_.total, kSourceItems).Run();
      },
      options);

  ASSERT_EQ(page_.shown.size(), 2);
  EXPECT_TRUE(page_.shown[0].startsWith("The split stopped: The file \"" + options.m_strOutputDir +
                                        "SizeBasedSplit0.pst\" cannot be created"))
      << page_.shown[0].toStdString();
  EXPECT_TRUE(page_.shown[0].contains("Check that its folder exists")) << "what to do";
  // 7 is kSourceItems: every selected item is reported lost because no file was made.
  EXPECT_TRUE(page_.shown[1].startsWith("7 item(s) could not be copied"))
      << page_.shown[1].toStdString();
  EXPECT_TRUE(page_.listed.isEmpty()) << "no results dialog: the job did not complete";
  EXPECT_TRUE(ProfileStores().empty());
  EXPECT_FALSE(fs::exists(temp_.path() / "missing"));
}

}  // namespace
