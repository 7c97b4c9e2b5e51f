// The destination checked before a job starts, and a new file that cannot be
// made once it runs (the job folder's place taken by a file: refused even to
// root, which these tests may run as).

#include "engines/destination_check.h"

#include <filesystem>
#include <fstream>

#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/fixture_catalog.h"

namespace {

namespace fs = std::filesystem;

TEST(DestinationProblem, RefusesWhatCannotTakeTheNewFiles) {
  testing_support::TempDir temp;
  const fs::path file = temp.path() / "a file.txt";
  std::ofstream(file) << "not a folder";
  struct Row {
    const char* name;
    QString destination;
    QString expected_start;  // empty: accepted
  };
  const Row rows[] = {
      {"Empty", "", "Please select valid destination path to save new PST files."},
      {"Missing", QString::fromStdString((temp.path() / "nowhere").string()),
       "Please select valid destination path to save new PST files."},
      {"AFile", QString::fromStdString(file.string()),
       QString::fromStdString(file.string()) + " is a file, not a folder."},
      // Not even root may make a file there.
      {"UnwritableFolder", "/proc", "The new PST files cannot be saved in /proc: "},
      {"WritableFolder", QString::fromStdString(temp.path().string()), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const QString problem = engines::DestinationProblem(row.destination);
    if (row.expected_start.isEmpty())
      EXPECT_EQ(problem, "");
    else
      EXPECT_TRUE(problem.startsWith(row.expected_start)) << problem.toStdString();
  }
  EXPECT_EQ(fs::directory_iterator(temp.path())->path(), file) << "the probe file is gone again";
}

using Engine = std::function<int(engines::JobPage&, const engines::JobOptions&)>;

struct EngineCase {
  const char* name;
  Engine engine;
  int result;        // the one-file engine stops before its end; the per-folder one ends the job
  const char* told;  // how the message begins; %1 is the job's output folder
};

class FileNotCreated : public SplitJobTest, public testing::WithParamInterface<EngineCase> {};

TEST_P(FileNotCreated, TellsWhatFailedAndWhatToDoAndListsNothingUnmade) {
  UseFixture(testing_support::kMailbox);
  fs::remove(output_dir());
  std::ofstream(output_dir()) << "the job folder's place is taken";
  engines::JobOptions options = Options(SourceFolders({"Inbox", "Sent Items"}), "",
                                        PstStoreFormat::Unicode, engines::kEncryptionNone);
  page_.running = true;
  EXPECT_EQ(GetParam().engine(page_, options), GetParam().result);

  ASSERT_FALSE(page_.shown.isEmpty());
  const QString& message = page_.shown.front();
  EXPECT_TRUE(
      message.startsWith(QString::fromUtf8(GetParam().told).replace("%1", options.m_strOutputDir)))
      << message.toStdString();
  EXPECT_TRUE(message.contains("destination folder can be written to and has free space"));
  EXPECT_EQ(page_.shown.count(message), 1) << "told once";
  EXPECT_TRUE(page_.listed.isEmpty());
  if (GetParam().result == 1) {
    EXPECT_EQ(page_.outcome.lost, 11) << "Inbox and Sent Items, both passed over";
  }
  EXPECT_TRUE(SourceUnchanged());
}

INSTANTIATE_TEST_SUITE_P(
    Engines, FileNotCreated,
    testing::Values(EngineCase{"SingleFile", engines::SplitToSinglePst, 0, "The new PST file %1"},
                    EngineCase{"FilePerFolder", engines::SplitSeparateFolders, 1,
                               "No new PST file could be made for the "
                               "folder(s) below"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
