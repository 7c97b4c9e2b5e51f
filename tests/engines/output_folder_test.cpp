#include "engines/output_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/sync_log.h"
#include "support/test_paths.h"

namespace engines {
namespace {

namespace fs = std::filesystem;

// 15:05:09 local: the stamp of every job below.
const QDateTime kStart({2026, 12, 11}, {15, 5, 9});
constexpr char kStamped[] = "SizeBased_Dec-11-2026(03-05-09-PM)";

class OutputFolder : public testing::Test {
 protected:
  QString Destination() const { return QString::fromStdString(temp_.path().string()); }
  QString Make(QString* problem) const {
    return MakeOutputFolder(Destination(), "SizeBased_", kStart, problem);
  }
  QString Expected(const std::string& name) const {
    return QString::fromStdString((temp_.path() / name).string()) + u'/';
  }

  testing_support::TempDir temp_;
};

// Two jobs in one second, or in the hour the clocks go back, get the same
// stamp: each must still write into a folder of its own.
TEST_F(OutputFolder, JobsWithTheSameStampEachGetANewFolder) {
  QString problem;
  const std::string stamped = kStamped;
  for (const std::string& expected : {stamped, stamped + "_2", stamped + "_3"}) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(Make(&problem), Expected(expected));
    EXPECT_TRUE(fs::is_directory(temp_.path() / expected));
    EXPECT_TRUE(fs::is_empty(temp_.path() / expected));
  }
  EXPECT_TRUE(problem.isEmpty());
}

TEST_F(OutputFolder, ANameTakenByAFileIsPassedOver) {
  std::ofstream(temp_.path() / kStamped) << "not a folder";
  QString problem;
  EXPECT_EQ(Make(&problem), Expected(std::string(kStamped) + "_2"));
}

TEST_F(OutputFolder, OneThatCannotBeMadeIsToldWithWhy) {
  // A destination below a file: no folder can be made there, root or not.
  std::ofstream(temp_.path() / "file") << "x";
  QString problem;
  const QString made = MakeOutputFolder(Destination() + "/file", "SizeBased_", kStart, &problem);
  EXPECT_TRUE(made.isEmpty());
  EXPECT_EQ(problem, QStringLiteral("The folder %1/file/%2 for the new PST files could not be "
                                    "made: Not a directory.\nPlease select a destination you "
                                    "can write to, with free space.")
                         .arg(Destination(), kStamped));
}

// The folder's entry reaches the disk with its parent's sync, which must
// come once the folder is there.
TEST_F(OutputFolder, TheDestinationIsSyncedOnceTheFolderIsIn) {
  const testing_support::SyncLog log;
  QString problem;
  ASSERT_FALSE(Make(&problem).isEmpty());
  const std::vector<std::string> entries = log.entries();
  EXPECT_NE(std::find(entries.begin(), entries.end(), "sync " + temp_.path().string()),
            entries.end());
}

}  // namespace
}  // namespace engines
