// Telling a copy going down a folder from reads out of order: only the
// former is read ahead.

#include "pst/messaging/copy_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace pst::messaging {
namespace {

// The rows expect a read to be in order when it is one past the previous read, or, as the very
// first read, at position 0; repeating the previous position keeps the previous answer. For
// example, in "a message passed over", 0 and 1 are in order, 3 skips 2 and is not, and 4, one past
// 3, is again.
TEST(CopyOrder, TellsReadsGoingDownTheListing) {
  struct Row {
    const char* name;
    std::vector<std::size_t> positions;
    std::vector<bool> in_order;  // after each read
  };
  const Row kRows[] = {
      {"down from the first", {0, 1, 2, 3}, {true, true, true, true}},
      {"not from the first", {2, 3, 4}, {false, true, true}},
      {"read again keeps the answer", {0, 0, 1, 1, 5, 5}, {true, true, true, true, false, false}},
      {"backwards", {3, 2, 1, 0}, {false, false, false, false}},
      {"a message passed over", {0, 1, 3, 4}, {true, true, false, true}},
      {"back to the first", {0, 1, 2, 0, 1}, {true, true, true, false, true}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A fresh order per row, over a listing of six message ids whose positions 0 to 5 the rows
    // read.
    CopyOrder order(0x122, ndb::NidType::kContentsTable, {0x24, 0x44, 0x64, 0x84, 0xA4, 0xC4});
    for (std::size_t i = 0; i < row.positions.size(); ++i)
      EXPECT_EQ(order.InOrderAfter(row.positions[i]), row.in_order[i]) << "read " << i;
  }
}

TEST(CopyOrder, FindsEachMessageAtItsFirstPlaceInItsFolderTableOnly) {
  // A damaged table may list a message twice.
  const CopyOrder order(0x122, ndb::NidType::kContentsTable, {0x24, 0x44, 0x24, 0x64});
  // 0x24 is listed at 0 and at 2; the first place is the one given, yet the listing keeps all four
  // entries.
  EXPECT_EQ(order.PositionOf(0x24), 0u);
  EXPECT_EQ(order.PositionOf(0x64), 3u);
  EXPECT_EQ(order.PositionOf(0x84), std::nullopt);
  EXPECT_EQ(order.listing()->size(), 4u);
  // Lists holds only for the same folder and the same table type.
  EXPECT_TRUE(order.Lists(0x122, ndb::NidType::kContentsTable));
  EXPECT_FALSE(order.Lists(0x122, ndb::NidType::kAssocContentsTable));
  EXPECT_FALSE(order.Lists(0x8022, ndb::NidType::kContentsTable));
}

}  // namespace
}  // namespace pst::messaging
