// The read-ahead window: fetched only for a run of small adjacent reads, never
// past the end of the file, serving what it holds without another read, and
// dropped when written over.

#include "pst/ndb/read_ahead.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pst::ndb {
namespace {

constexpr std::uint64_t kFileSize = 1 << 20;

// Stands in for the file: byte i holds i's low byte, and each fill is counted.
class CountedFile {
 public:
  std::optional<std::span<const std::byte>> Read(std::uint64_t offset, std::size_t count) {
    return ahead.Serve(offset, count, kFileSize,
                       [this](std::uint64_t at, std::span<std::byte> out) {
                         ++fills;
                         filled_to = at + out.size();
                         for (std::size_t i = 0; i < out.size(); ++i) out[i] = Expected(at + i);
                       });
  }
  static std::byte Expected(std::uint64_t at) { return static_cast<std::byte>(at & 0xff); }

  ReadAhead ahead;
  int fills = 0;
  std::uint64_t filled_to = 0;
};

TEST(ReadAhead, OnlyARunOfSmallAdjacentReadsFetchesAhead) {
  CountedFile file;
  EXPECT_FALSE(file.Read(0, 512));
  EXPECT_FALSE(file.Read(4096 + 512, 512));  // a short skip still continues the run
  const auto third = file.Read(4096 + 1024, 512);
  ASSERT_TRUE(third);
  EXPECT_EQ(file.fills, 1);
  EXPECT_EQ((*third)[0], CountedFile::Expected(4096 + 1024));
  // Later reads of the run come from the window without another fill.
  const auto fourth = file.Read(4096 + 1536, 1024);
  ASSERT_TRUE(fourth);
  EXPECT_EQ(file.fills, 1);
  EXPECT_EQ((*fourth)[1023], CountedFile::Expected(4096 + 1536 + 1023));

  CountedFile scattered;
  for (std::uint64_t at = 0; at < kFileSize; at += 128 << 10) EXPECT_FALSE(scattered.Read(at, 512));
  CountedFile large;
  for (std::uint64_t at = 0; at < 256 << 10; at += 64 << 10) EXPECT_FALSE(large.Read(at, 64 << 10));
  EXPECT_EQ(scattered.fills + large.fills, 0);
}

TEST(ReadAhead, NeverFetchesPastTheEndOfTheFile) {
  CountedFile file;
  for (std::uint64_t at = kFileSize - 3 * 512; at < kFileSize; at += 512) file.Read(at, 512);
  EXPECT_EQ(file.fills, 1);
  EXPECT_EQ(file.filled_to, kFileSize);
}

TEST(ReadAhead, AWriteOverTheWindowDropsIt) {
  CountedFile file;
  for (std::uint64_t at = 0; at < 3 * 512; at += 512) file.Read(at, 512);
  ASSERT_EQ(file.fills, 1);
  std::vector<std::byte> out(1024);
  EXPECT_EQ(file.ahead.CopyHeld(2048, out), 1024u);
  EXPECT_EQ(out[0], CountedFile::Expected(2048));
  file.ahead.Forget(1 << 20, 512);  // past the window: kept
  EXPECT_EQ(file.ahead.CopyHeld(2048, out), 1024u);
  file.ahead.Forget(4096, 1);
  EXPECT_EQ(file.ahead.CopyHeld(2048, out), 0u);
  file.Read(3 * 512, 512);  // the run goes on, but the window is read again
  EXPECT_EQ(file.fills, 2);
}

}  // namespace
}  // namespace pst::ndb
