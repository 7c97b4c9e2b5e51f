// The file layer's buffering: reads see every write, whether it still sits
// in the write buffer or lies inside a window read ahead.

#include "pst/ndb/file.h"

#include <gtest/gtest.h>

#include "ndb_test_files.h"
#include "pst/error.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

TEST(File, ReadsSeeWritesThroughBothBuffers) {
  testing_support::TempDir dir;
  auto file = File::Create(dir.path() / "file.bin");
  const auto first = testing::Pattern(1 << 20, 1);
  file->Write(0, first);
  // Adjacent reads: the file starts reading ahead.
  std::vector<std::byte> block(8192);
  for (std::uint64_t at = 0; at < 64 * 1024; at += block.size()) {
    file->Read(at, block);
    ASSERT_TRUE(
        std::equal(block.begin(), block.end(), first.begin() + static_cast<std::ptrdiff_t>(at)));
  }
  // Overwrite bytes inside the window read ahead, then read on.
  const auto second = testing::Pattern(block.size(), 2);
  file->Write(64 * 1024, second);
  file->Read(64 * 1024, block);
  EXPECT_EQ(block, second);
  // A write still buffered past what was read ahead.
  file->Write(first.size(), second);
  file->Read(first.size(), block);
  EXPECT_EQ(block, second);
  EXPECT_EQ(file->size(), first.size() + second.size());
  EXPECT_THROW(file->Read(file->size() - 10, block), Error);
}

TEST(File, OpensForReadingOnlyUntilAskedToWrite) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "file.bin";
  testing::WriteFileBytes(path, testing::Pattern(100, 3));
  auto file = File::OpenForReading(path);
  EXPECT_FALSE(file->writable());
  file->ReopenForWriting();
  EXPECT_TRUE(file->writable());
  EXPECT_THROW(File::OpenForReading(dir.path() / "missing.bin"), Error);
}

}  // namespace
}  // namespace pst::ndb
