// The write buffer's run: which writes it takes in (inside it, or continuing
// it past bytes never written, which it zeroes) and which it leaves to a run
// of their own (before it, across its ends, over borrowed bytes, past bytes
// written already, past its capacity).

#include "pst/ndb/write_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace pst::ndb {
namespace {

constexpr std::uint64_t kStart = 4096;  // where every run starts
constexpr std::byte kFilled{0xAA};

struct Case {
  const char* name;
  std::size_t run;             // the run's size
  std::uint64_t written_past;  // bytes written past the run's end, or 0
  std::int64_t at;             // the write's offset from the run's end
  std::size_t count;
  bool meets;  // Overlaps, before the write
  bool taken;  // Room gives room for it
};

constexpr std::int64_t kGap = WriteBuffer::kLongestGap;
constexpr std::size_t kCapacity = WriteBuffer::kCapacity;

TEST(WriteBuffer, TakesInWritesThatSpanOrContinueTheRunOverNeverWrittenBytes) {
  for (const Case& row : std::initializer_list<Case>{
           {"inside", 8192, 0, -4096, 512, true, true},
           {"the whole run", 8192, 0, -8192, 8192, true, true},
           {"before it", 8192, 0, -8192 - 512, 512, false, false},
           {"across its start", 8192, 0, -8192 - 256, 512, true, false},
           {"across its end", 8192, 0, -256, 512, true, false},
           {"right after it", 8192, 0, 0, 512, false, true},
           {"right after it, over written bytes", 8192, 1024, 0, 512, false, true},
           {"past a short gap", 8192, 0, 4096, 512, false, true},
           {"past the longest gap", 8192, 0, kGap, 512, false, true},
           {"past a longer gap", 8192, 0, kGap + 1, 512, false, false},
           {"past a gap holding written bytes", 8192, 1024, 4096, 512, false, false},
           {"up to its capacity", kCapacity - 4096, 0, 2048, 2048, false, true},
           {"past its capacity", kCapacity - 4096, 0, 2048, 2049, false, false},
       }) {
    SCOPED_TRACE(row.name);
    WriteBuffer buffer(0);
    const auto run = buffer.Start(kStart, row.run);
    std::ranges::fill(run, kFilled);
    const std::uint64_t end = kStart + row.run;
    if (row.written_past > 0) buffer.NoteWrittenUpTo(end + row.written_past);
    const std::uint64_t offset = end + row.at;
    EXPECT_EQ(buffer.Overlaps(offset, row.count), row.meets);
    const auto room = buffer.Room(offset, row.count);
    ASSERT_EQ(room.has_value(), row.taken);
    if (!room) continue;
    ASSERT_EQ(room->size(), row.count);
    // The run holds the room, with the gap before it zeroed, its own bytes kept.
    const auto whole = buffer.Room(kStart, std::max(end, offset + row.count) - kStart);
    ASSERT_TRUE(whole);
    EXPECT_EQ(room->data(), whole->data() + (offset - kStart));
    const auto gap = whole->subspan(row.run, offset > end ? offset - end : 0);
    EXPECT_TRUE(
        std::ranges::all_of(whole->first(row.run), [](std::byte b) { return b == kFilled; }));
    EXPECT_TRUE(std::ranges::all_of(gap, [](std::byte b) { return b == std::byte{0}; }));
  }
}

TEST(WriteBuffer, LeavesBorrowedBytesToBeWrittenOverByARunOfTheirOwn) {
  WriteBuffer buffer(0);
  buffer.Start(kStart, 8192);
  const auto owner = std::make_shared<std::vector<std::byte>>(2048);
  buffer.Borrow(kStart + 1024, *owner, owner);
  struct Room {
    std::uint64_t at;
    std::size_t count;
    bool taken;
  };
  for (const Room& row : std::initializer_list<Room>{{kStart, 1024, true},
                                                     {kStart + 512, 1024, false},
                                                     {kStart + 2048, 512, false},
                                                     {kStart + 3072 - 1, 512, false},
                                                     {kStart + 3072, 512, true},
                                                     {kStart + 8192, 512, true}}) {
    SCOPED_TRACE(row.at - kStart);
    EXPECT_EQ(buffer.Room(row.at, row.count).has_value(), row.taken);
  }
}

TEST(WriteBuffer, AnEmptyBufferTakesNothingIn) {
  WriteBuffer buffer(0);
  EXPECT_FALSE(buffer.Room(0, 512));
  buffer.Start(kStart, 512);
  buffer.Drop();
  EXPECT_TRUE(buffer.empty());
  EXPECT_FALSE(buffer.Overlaps(kStart, 512));
  EXPECT_FALSE(buffer.Room(kStart, 512));
  EXPECT_FALSE(buffer.Room(kStart + 512, 512));
}

}  // namespace
}  // namespace pst::ndb
