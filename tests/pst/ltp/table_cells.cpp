/*
 * Builds the rows the table context tests write and check. RowCells derives every cell of row n
 * from n alone, BuildTable adds rows 1 to `rows` through a TableContextBuilder over the columns of
 * kTags, and ExpectRow reads a row back and compares it with RowCells(n) again, so writer and
 * checker always agree on the expected values.
 */
#include "table_cells.h"

#include <gtest/gtest.h>

namespace pst::ltp::testing_tables {

std::vector<PropertyValue> RowCells(std::uint32_t n) {
  Guid guid{};
  // Only the first byte varies, and it takes n modulo 256, so rows 1 and 257 carry equal GUIDs.
  guid[0] = static_cast<std::byte>(n);
  std::vector<PropertyValue> words = {
      PropertyValue::String(MakeTag(0x3000, PropType::kString), u"red"),
      PropertyValue::String(MakeTag(0x3000, PropType::kString), u"green")};
  // For example, n = 30 gives a subject of 30 'e' characters, a size of 3000 and a ratio of 15.0;
  // n = 4000 gives an empty subject.
  std::vector<PropertyValue> cells = {
      PropertyValue::String(kSubject, std::u16string(n % 4000, u'a' + n % 26)),
      PropertyValue::Int32(kSize, static_cast<std::int32_t>(n * 100)),
      PropertyValue::Time(kDelivery, 130000000000000000 + n),
      PropertyValue::Int16(kImportance, static_cast<std::int16_t>(n % 3)),
      PropertyValue::Bool(kRead, n % 2 == 0),
      PropertyValue::Binary(kSearchKey, std::vector<std::byte>(16, std::byte{0x5A})),
      PropertyValue::FromGuid(kGuid, guid),
      PropertyValue::Multiple(kKeywords, words),
      PropertyValue::String8(kAnsiName, "name"),
      PropertyValue::Int64(kAmount, 12345),
      PropertyValue::Double(kRatio, 0.5 * n),
  };
  // pop_back drops the last entry, so kRatio must stay last in this list for the check in
  // ExpectRow to hold.
  if (n % 5 == 0) cells.pop_back();  // some rows leave a cell empty
  return cells;
}

NodeContent BuildTable(FileFormat format, std::uint32_t rows) {
  TableContextBuilder builder(format, LayOutColumns(kTags));
  // Ids rise from RowId(1), so no add should hit a duplicate and fail.
  for (std::uint32_t n = 1; n <= rows; ++n) EXPECT_TRUE(builder.AddRow(RowId(n), RowCells(n)));
  return builder.Build();
}

void ExpectRow(const TableContext& table, std::size_t row, std::uint32_t n) {
  SCOPED_TRACE(n);
  EXPECT_EQ(table.RowId(row), RowId(n));
  for (const PropertyValue& expected : RowCells(n))
    EXPECT_EQ(table.Cell(row, expected.tag()), expected);
  // RowCells(n) omits the empty cell, so the loop above never looks at it; this line checks that
  // it is really absent.
  EXPECT_EQ(table.Cell(row, kRatio).has_value(), n % 5 != 0);
}

}  // namespace pst::ltp::testing_tables
