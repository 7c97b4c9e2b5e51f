// The writer's queue: what a write puts on disk piece by piece, what the
// writes held show over a range read meanwhile, and when buffers come back.

#include "pst/ndb/write_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace pst::ndb {
namespace {

std::span<const std::byte> Bytes(const std::string& text) { return std::as_bytes(std::span(text)); }

WriteQueue::Buffer BufferOf(const std::string& text) {
  auto buffer = std::make_unique_for_overwrite<std::byte[]>(text.size());
  std::memcpy(buffer.get(), text.data(), text.size());
  return buffer;
}

// `text` at `offset` in a buffer, with `borrowed` (at, bytes) in place of its
// own; the bytes stay where they are, so `borrowed` must outlive the write.
WriteQueue::Pending BufferWrite(const std::string& text, std::uint64_t offset,
                                const std::vector<std::pair<std::size_t, std::string>>& borrowed) {
  WriteQueue::Pending pending{BufferOf(text), {}, text.size(), offset, {}};
  for (const auto& [at, bytes] : borrowed) pending.borrowed.push_back({at, Bytes(bytes), nullptr});
  return pending;
}

TEST(WriteQueueTest, WritesBorrowedBytesInPlaceOfTheBuffers) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::size_t, std::string>> borrowed;
    std::string written;
    std::size_t pieces;
  };
  const std::vector<Case> cases = {
      {"nothing borrowed", {}, "abcdefgh", 1},
      {"in the middle", {{2, "XYZ"}}, "abXYZfgh", 3},
      {"at the start", {{0, "XY"}}, "XYcdefgh", 2},
      {"at the end", {{6, "XY"}}, "abcdefXY", 2},
      {"side by side", {{2, "XY"}, {4, "Z"}}, "abXYZfgh", 4},
      {"the whole buffer", {{0, "STUVWXYZ"}}, "STUVWXYZ", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const WriteQueue::Pending pending = BufferWrite("abcdefgh", 0, c.borrowed);
    std::string written;
    const std::vector<iovec> pieces = pending.Pieces();
    for (const iovec& piece : pieces) {
      EXPECT_GT(piece.iov_len, 0u);
      written.append(static_cast<const char*>(piece.iov_base), piece.iov_len);
    }
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(pieces.size(), c.pieces);
  }
}

TEST(WriteQueueTest, ShowsWhatTheWritesHeldPutInARange) {
  const std::vector<std::pair<std::size_t, std::string>> borrowed = {{2, "XY"}};
  WriteQueue queue(8, 1);
  queue.Push(BufferWrite("abcdefgh", 100, borrowed));
  const std::string later = "1234";  // over the first write's end
  queue.Push({nullptr, {Bytes(later).begin(), Bytes(later).end()}, later.size(), 106, {}});
  queue.Push({nullptr, {}, 0, 1000, {}, true});  // a growth shows nothing

  struct Case {
    std::uint64_t offset;
    std::string read;  // over a file of dots
  };
  for (const Case& c : {Case{90, ".........."}, Case{96, "....abXY"}, Case{101, "bX"},
                        Case{104, "ef1234.."}, Case{110, ".........."}}) {
    SCOPED_TRACE(c.offset);
    std::string read(c.read.size(), '.');
    for (const WriteQueue::Patch& patch : queue.Overlaps(c.offset, read.size()))
      std::memcpy(read.data() + patch.at, patch.bytes.data(), patch.bytes.size());
    EXPECT_EQ(read, c.read);
  }
}

TEST(WriteQueueTest, GivesABufferBackOnlyOnceItsWriteIsDone) {
  WriteQueue queue(8, 2);
  EXPECT_FALSE(queue.WorthWaking());
  WriteQueue::Buffer first = queue.TakeSpare();
  WriteQueue::Buffer second = queue.TakeSpare();
  EXPECT_FALSE(queue.has_spare());
  EXPECT_TRUE(queue.WorthWaking());  // the caller waits for a buffer

  const std::string small = "abc";
  queue.Push({nullptr, {Bytes(small).begin(), Bytes(small).end()}, small.size(), 0, {}});
  auto owner = std::make_shared<int>();
  queue.Push({std::move(first), {}, 6, 8, {{1, Bytes(small), owner}}});
  EXPECT_FALSE(queue.has_spare());

  // A copied write frees no buffer.
  EXPECT_TRUE(queue.PopFront().empty());
  EXPECT_FALSE(queue.has_spare());
  std::vector<WriteQueue::Borrowed> written = queue.PopFront();
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].owner, owner);
  EXPECT_TRUE(queue.has_spare());
  EXPECT_TRUE(queue.empty());

  // Short writes wait for a buffer's worth before the writer wakes.
  queue.Push({std::move(second), {}, 5, 16, {}});
  EXPECT_FALSE(queue.WorthWaking());
  queue.Push({nullptr, {Bytes(small).begin(), Bytes(small).end()}, small.size(), 21, {}});
  EXPECT_TRUE(queue.WorthWaking());
}

}  // namespace
}  // namespace pst::ndb
