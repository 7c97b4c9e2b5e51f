// A file's sync state: the first failure stays the one reported, and once a
// sync failed no later sync succeeds, even on a descriptor that could sync.

#include "pst/ndb/disk_sync.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "pst/error.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

std::string Thrown(DiskSync& sync, int fd) {
  try {
    sync.Sync(fd, "file.pst");
  } catch (const Error& error) {
    return error.what();
  }
  return "";
}

TEST(DiskSync, AFailedSyncIsReportedByEverySyncAfterIt) {
  testing_support::TempDir dir;
  const int good = ::open((dir.path() / "file.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(good, 0);
  DiskSync sync;
  EXPECT_EQ(Thrown(sync, -1), "");  // nothing written: nothing to sync
  sync.NoteWritten();
  const std::string first = Thrown(sync, -1);
  EXPECT_NE(first.find("cannot write to the disk file.pst"), std::string::npos) << first;
  sync.Keep(Error(ErrorKind::kIo, "a later failure"));
  EXPECT_EQ(sync.failure()->what(), first);
  EXPECT_EQ(Thrown(sync, good), first);
  sync.NoteWritten();
  EXPECT_EQ(Thrown(sync, good), first);
  ::close(good);
}

TEST(DiskSync, AFailedWriteKeepsTheFirstFailure) {
  DiskSync sync;
  EXPECT_FALSE(sync.failure());
  errno = ENOSPC;
  EXPECT_THROW(sync.Fail("cannot write", "file.pst"), Error);
  ASSERT_TRUE(sync.failure());
  EXPECT_EQ(sync.failure()->kind(), ErrorKind::kDiskFull);
  const std::string first = sync.failure()->what();
  errno = EIO;
  try {
    sync.Fail("cannot write", "file.pst");
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), first);
  }
  // What was written before the failed write can still be synced: a commit
  // made before it stands.
  testing_support::TempDir dir;
  const int good = ::open((dir.path() / "file.bin").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(good, 0);
  sync.NoteWritten();
  EXPECT_EQ(Thrown(sync, good), "");
  ::close(good);
}

}  // namespace
}  // namespace pst::ndb
