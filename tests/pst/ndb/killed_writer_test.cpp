// A writer killed at an arbitrary moment leaves the last committed state:
// the file opens, passes the check and holds every node committed before.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ndb_test_files.h"
#include "pst/ndb/ndb.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

constexpr std::size_t kNodeSize = 30000;

// The child: writes and commits nodes forever, reporting each commit's NID.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& path, Format format, int report) {
  auto db = Database::Create(path, format, Encryption::kCompressible);
  for (;;) {
    const Nid nid = db->AllocateNid(NidType::kNormalMessage);
    db->PutNode({nid, db->WriteStream(testing::Pattern(kNodeSize, nid)), 0, 0x122});
    db->Commit();
    if (write(report, &nid, sizeof nid) != sizeof nid) _exit(1);
  }
}

class KilledWriter : public ::testing::TestWithParam<Format> {};

TEST_P(KilledWriter, LeavesTheLastCommittedState) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "killed.pst";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(pipe_ends[0]);
      WriteUntilKilled(path, GetParam(), pipe_ends[1]);
    }
    close(pipe_ends[1]);
    // Kill after a varying number of commits, mid-way through the next one.
    std::vector<Nid> committed;
    Nid nid;
    while (committed.size() < 20u + 17u * round &&
           read(pipe_ends[0], &nid, sizeof nid) == sizeof nid) {
      committed.push_back(nid);
    }
    usleep(300 * round);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(pipe_ends[0], &nid, sizeof nid) == sizeof nid) committed.push_back(nid);
    close(pipe_ends[0]);

    auto db = Database::Open(path);
    for (Nid done : committed) {
      EXPECT_EQ(db->ReadData(db->GetNode(done).data_bid).ReadAll(),
                testing::Pattern(kNodeSize, done));
    }
    EXPECT_EQ(db->Check(), std::vector<std::string>{});
    // Writing on: maps a stopped commit left unfinished are rebuilt, exactly.
    const Nid more = db->AllocateNid(NidType::kNormalMessage);
    db->PutNode({more, db->WriteStream(testing::Pattern(kNodeSize, more)), 0, 0x122});
    db->Commit();
    EXPECT_EQ(db->Check(true), std::vector<std::string>{});
  }
}

INSTANTIATE_TEST_SUITE_P(Ndb, KilledWriter, ::testing::Values(Format::kUnicode, Format::kAnsi),
                         [](const auto& info) {
                           return std::string(info.param == Format::kUnicode ? "Unicode" : "Ansi");
                         });

}  // namespace
}  // namespace pst::ndb
