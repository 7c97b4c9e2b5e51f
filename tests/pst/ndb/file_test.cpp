// The file layer's buffering: reads see every write, whether it still sits
// in the write buffer, is on its way to the disk on the writer thread, or lies
// inside a window read ahead; and the file ends up holding every write, in
// the order it was made.

#include "pst/ndb/file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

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

// Applies the same writes to `file` and to a plain copy of what it must hold.
class MirroredWrites {
 public:
  explicit MirroredWrites(File& file) : file_(file) {}
  void Write(std::uint64_t offset, std::uint32_t seed, std::size_t size) {
    const auto bytes = testing::Pattern(size, seed);
    file_.Write(offset, bytes);
    if (expected_.size() < offset + size) expected_.resize(offset + size);
    std::copy(bytes.begin(), bytes.end(), expected_.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  void Place(std::uint64_t offset, std::uint32_t seed, std::size_t size) {
    const auto bytes = testing::Pattern(size, seed);
    const auto room = file_.Place(offset, size);
    std::copy(bytes.begin(), bytes.end(), room.begin());
    if (expected_.size() < offset + size) expected_.resize(offset + size);
    std::copy(bytes.begin(), bytes.end(), expected_.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  // Written from where the bytes lie; returns what keeps them.
  std::weak_ptr<const void> Borrow(std::uint64_t offset, std::uint32_t seed, std::size_t size) {
    auto bytes = std::make_shared<const std::vector<std::byte>>(testing::Pattern(size, seed));
    file_.WriteBorrowed(offset, *bytes, bytes);
    if (expected_.size() < offset + size) expected_.resize(offset + size);
    std::copy(bytes->begin(), bytes->end(),
              expected_.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
  }
  std::span<const std::byte> Expected(std::uint64_t offset, std::size_t size) const {
    return std::span(expected_).subspan(offset, size);
  }
  const std::vector<std::byte>& expected() const { return expected_; }

 private:
  File& file_;
  std::vector<std::byte> expected_;
};

bool Same(std::span<const std::byte> a, std::span<const std::byte> b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

TEST(File, WritesOnTheirWayReadBackAndLandInOrder) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "file.bin";
  auto file = File::Create(path);
  MirroredWrites writes(*file);
  constexpr std::size_t kBlock = 8192;
  const std::uint64_t run = 3 * File::kWriteBufferSize;
  // A run of blocks over several buffers, with a short skip now and then, as
  // a new region's map page makes; each skipped page is written afterwards,
  // as a commit writes the maps, while the run around it may still be on
  // its way to the disk.
  std::uint64_t at = 512;
  std::vector<std::uint64_t> skipped;
  for (std::uint32_t seed = 1; at + kBlock < run; ++seed) {
    writes.Place(at, seed, kBlock);
    at += kBlock;
    if (seed % 37 == 0) {
      skipped.push_back(at);
      at += 512;
    }
  }
  for (std::uint64_t page : skipped) writes.Write(page, 1000, 512);
  writes.Write(0, 2000, 512);  // the header, last
  // Read back at once: from the buffer, from writes handed over, from disk.
  std::vector<std::byte> block(kBlock);
  for (std::uint64_t offset : {std::uint64_t{0}, skipped.front() - 100, run / 2, at - kBlock}) {
    file->Read(offset, block);
    EXPECT_TRUE(Same(block, writes.Expected(offset, kBlock))) << "at " << offset;
  }
  file->Sync();
  EXPECT_EQ(testing::ReadFileBytes(path), writes.expected());
}

// Bytes written from where they lie (blocks read ahead from another file)
// land between the buffered ones, read back before they land, give way to
// what is written over them later, and are let go of once written.
TEST(File, BorrowedBytesLandInPlaceAndReadBack) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "file.bin";
  auto file = File::Create(path);
  MirroredWrites writes(*file);
  std::vector<std::weak_ptr<const void>> owners;
  std::uint64_t at = 0;
  for (std::uint32_t seed = 1; at < 2 * File::kWriteBufferSize; ++seed) {
    writes.Place(at, seed, 4096);
    at += 4096;
    const std::size_t size = 512 * (1 + seed % 40);
    owners.push_back(writes.Borrow(at, 1000 + seed, size));
    at += size;
  }
  writes.Write(4096 + 100, 7, 300);  // over the first borrowed bytes, on their way
  writes.Write(at - 200, 8, 100);    // and over the last, still gathered
  std::vector<std::byte> bytes(20000);
  for (std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{4000}, at / 2, at - bytes.size()}) {
    file->Read(offset, bytes);
    EXPECT_TRUE(Same(bytes, writes.Expected(offset, bytes.size()))) << "at " << offset;
  }
  file->Sync();
  EXPECT_EQ(testing::ReadFileBytes(path), writes.expected());
  EXPECT_TRUE(std::ranges::all_of(owners, [](const auto& owner) { return owner.expired(); }));
}

TEST(File, NeverZeroesBytesWrittenInASkippedRun) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "file.bin";
  auto file = File::Create(path);
  MirroredWrites writes(*file);
  writes.Place(0, 1, 4096);
  writes.Write(100000, 2, 512);  // too far past the buffer: written on its own
  writes.Place(4096, 3, 56000);
  writes.Place(100600, 4, 4096);  // a short skip, over the bytes written
  file->Sync();
  EXPECT_EQ(testing::ReadFileBytes(path), writes.expected());
}

// Space past the end of what the disk holds can be allocated and left unwritten
// until later (a new region's maps) while the blocks after it are still on
// their way: a window read ahead that ends inside that gap reads, and ends,
// where the disk's bytes do rather than failing the read it serves.
TEST(File, ReadsAheadIntoAGapOfUnwrittenSpace) {
  testing_support::TempDir dir;
  auto file = File::Create(dir.path() / "file.bin");
  const auto written = testing::Pattern(200'000, 4);
  file->Write(0, written);
  file->Sync();
  const std::uint64_t gap = 1024;
  const auto after = testing::Pattern(512, 5);
  file->Write(written.size() + gap, after);
  // Adjacent small reads start a read ahead whose window ends inside the gap.
  std::vector<std::byte> small(128);
  const std::uint64_t last = written.size() + gap / 2 - (64 << 10);
  for (std::uint64_t at : {last - 1024, last - 512, last}) {
    ASSERT_NO_THROW(file->Read(at, small)) << at;
    EXPECT_TRUE(
        std::equal(small.begin(), small.end(), written.begin() + static_cast<std::ptrdiff_t>(at)));
  }
  std::vector<std::byte> back(after.size());
  file->Read(written.size() + gap, back);
  EXPECT_EQ(back, after);
}

TEST(File, AFailedWriteIsReported) {
  // Every write to /dev/full fails with "No space left on device".
  auto file = File::Create("/dev/full");
  file->Write(0, testing::Pattern(File::kWriteBufferSize, 1));
  file->Write(File::kWriteBufferSize, testing::Pattern(512, 2));
  try {
    file->Sync();
    FAIL() << "the failed write was not reported";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kDiskFull);
    EXPECT_NE(std::string(error.what()).find("No space left"), std::string::npos) << error.what();
  }
}

// The file grows on the writer's thread, after the writes before it: until
// then, and after, its new tail reads as zeros.
TEST(File, GrowsInOrderWithItsWrites) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "file.bin";
  auto file = File::Create(path);
  const auto head = testing::Pattern(File::kWriteBufferSize + 4096, 6);
  file->Write(0, head);
  const std::uint64_t size = 3 * File::kWriteBufferSize;
  file->Extend(size);
  EXPECT_EQ(file->size(), size);
  std::vector<std::byte> tail(8192);
  const std::vector<std::byte> zeros(tail.size());
  file->Read(size - tail.size(), tail);
  EXPECT_EQ(tail, zeros);
  file->Sync();
  EXPECT_EQ(std::filesystem::file_size(path), size);
  auto on_disk = testing::ReadFileBytes(path);
  EXPECT_TRUE(std::equal(head.begin(), head.end(), on_disk.begin()));
  EXPECT_TRUE(std::all_of(on_disk.begin() + static_cast<std::ptrdiff_t>(head.size()), on_disk.end(),
                          [](std::byte b) { return b == std::byte{0}; }));
}

TEST(File, AFailedGrowIsReported) {
  auto file = File::Create("/dev/full");  // which cannot be truncated
  file->Extend(File::kWriteBufferSize);
  EXPECT_THROW(file->Sync(), Error);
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
