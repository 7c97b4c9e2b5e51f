// Where a row's cells go: in place or in a value slot numbered in column
// order, and the column a tag names, whatever the order of the tags.

#include "pst/ltp/row_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pst::ltp {
namespace {

struct Cell {
  const char* name;
  ColumnDescriptor column;
  std::size_t slot;
};

// Columns in the order a stored table may list them, not sorted by tag; the
// HNID rule is the cell's type and size (tc_format.h).
const Cell kCells[] = {
    {"RowIdInPlace", {kTagLtpRowId, 0, 4, 0}, RowLayout::kNoSlot},
    {"SubjectString", {0x0037001F, 4, 4, 1}, 0},
    {"SizeLongInPlace", {0x0E080003, 8, 4, 2}, RowLayout::kNoSlot},
    {"EntryIdBinary", {0x0FFF0102, 12, 4, 3}, 1},
    {"TimeInPlace", {0x0E060040, 16, 8, 4}, RowLayout::kNoSlot},
    {"GuidAsHnid", {0x00010048, 24, 4, 5}, 2},
    {"MultiValuedLong", {0x10031003, 28, 4, 6}, 3},
    {"UnknownTypeInPlace", {0x0002ABCD, 32, 4, 7}, RowLayout::kNoSlot},
    {"FlagByteInPlace", {0x0E07000B, 36, 1, 8}, RowLayout::kNoSlot},
};

std::vector<ColumnDescriptor> Columns() {
  std::vector<ColumnDescriptor> columns;
  for (const Cell& cell : kCells) columns.push_back(cell.column);
  return columns;
}

TEST(RowLayoutTest, NumbersValueSlotsInColumnOrderAndFindsEveryTag) {
  const RowLayout layout(Columns());
  ASSERT_EQ(layout.columns().size(), std::size(kCells));
  EXPECT_EQ(layout.slot_count(), 4u);
  EXPECT_EQ(layout.bitmap_at(), 37u);
  EXPECT_EQ(layout.row_size(), 39u);  // 9 columns: a 2-byte bitmap
  for (std::size_t column = 0; column < std::size(kCells); ++column) {
    SCOPED_TRACE(kCells[column].name);
    EXPECT_EQ(layout.slot(column), kCells[column].slot);
    EXPECT_EQ(layout.ColumnOf(kCells[column].column.tag), column);
  }
}

TEST(RowLayoutTest, FindsNoColumnForATagItLacks) {
  const RowLayout layout(Columns());
  constexpr struct {
    const char* name;
    std::uint32_t tag;
  } kMissing[] = {
      {"BelowEveryTag", 0x00010003},
      {"AboveEveryTag", 0xFFFF0003},
      {"SameIdOtherType", 0x0037001E},
      {"BetweenTags", 0x0E070003},
  };
  for (const auto& row : kMissing) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(layout.ColumnOf(row.tag), std::nullopt);
  }
  EXPECT_EQ(RowLayout({}).ColumnOf(kTagLtpRowId), std::nullopt);
}

}  // namespace
}  // namespace pst::ltp
