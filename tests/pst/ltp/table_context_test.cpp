/*
 * Checks TableContextBuilder and TableContext against each other. Tables of the shared rows are
 * built at several sizes in both formats, checked with CheckNode and read back cell by cell. A
 * builder loaded from a stored table adds, removes and updates rows, and the edits must read back.
 * One more appended row must leave the earlier row matrix blocks and most heap blocks byte for
 * byte the same. LayOutColumns is checked for where it places the row id and row version, for
 * alignment and for tag order.
 */
#include <gtest/gtest.h>

#include "pst/ltp/heap_format.h"
#include "pst/ltp/ltp.h"
#include "table_cells.h"

namespace pst::ltp {
namespace {

using namespace testing_tables;

struct SizeCase {
  const char* name;
  FileFormat format;
  std::uint32_t rows;
  // Whether the build is expected to hold a subnode of more than one block, taken here as the row
  // matrix.
  bool matrix_in_subnode;
};

constexpr SizeCase kSizeCases[] = {
    {"EmptyUnicode", FileFormat::kUnicode, 0, false},
    {"FewRowsUnicode", FileFormat::kUnicode, 3, false},
    {"ManyRowsUnicode", FileFormat::kUnicode, 700, true},
    {"FewRowsAnsi", FileFormat::kAnsi, 3, false},
    {"ManyRowsAnsi", FileFormat::kAnsi, 700, true},
};

class TableContextRoundTrip : public testing::TestWithParam<SizeCase> {};

TEST_P(TableContextRoundTrip, ReadsBackEveryCell) {
  const SizeCase& param = GetParam();
  NodeContent content = BuildTable(param.format, param.rows);
  bool has_matrix_subnode = false;
  for (const SubnodeContent& subnode : content.subnodes)
    has_matrix_subnode |= subnode.content.blocks.size() > 1;
  EXPECT_EQ(has_matrix_subnode, param.matrix_in_subnode);
  MemoryNode node(std::move(content), param.format, 0x12E);
  EXPECT_EQ(CheckNode(node), std::vector<std::string>{});
  TableContext table(node);
  ASSERT_EQ(table.RowCount(), param.rows);
  for (std::uint32_t n = 1; n <= param.rows; ++n) ExpectRow(table, n - 1, n);
  // With 3 rows, n takes 1, 1 and 3; with an empty table, the guard skips all three values.
  for (std::uint32_t n : {1u, param.rows / 2, param.rows}) {
    if (n > 0 && n <= param.rows) {
      EXPECT_EQ(table.FindRow(0x200000 + n), n - 1);
    }
  }
  // 0x1234 lies below RowId(1), so no row holds it.
  EXPECT_FALSE(table.FindRow(0x1234));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TableContextRoundTrip, testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableContextEdit, AddsUpdatesAndRemovesRows) {
  MemoryNode original(BuildTable(FileFormat::kUnicode, 400), FileFormat::kUnicode);
  TableContextBuilder builder = TableContextBuilder::Load(TableContext(original), FileFormat::kUnicode);
  // Row 1 already holds this id, so the add is refused.
  EXPECT_FALSE(builder.AddRow(0x200001, RowCells(1)));
  EXPECT_TRUE(builder.AddRow(0x300000, RowCells(401)));
  EXPECT_TRUE(builder.RemoveRow(0x200002));
  // The row is already gone, so the second removal reports false.
  EXPECT_FALSE(builder.RemoveRow(0x200002));
  std::vector<PropertyValue> change = {PropertyValue::String(kSubject, u"changed")};
  EXPECT_TRUE(builder.UpdateRow(0x200003, change));
  EXPECT_FALSE(builder.UpdateRow(0x999999, change));

  MemoryNode edited(builder.Build(), FileFormat::kUnicode);
  EXPECT_EQ(CheckNode(edited), std::vector<std::string>{});
  TableContext table(edited);
  // 400 rows, plus one added, minus one removed.
  ASSERT_EQ(table.RowCount(), 400u);
  ExpectRow(table, 0, 1);
  // Index 1 is now row 3, since row 2 was removed and the remaining rows keep their order.
  EXPECT_EQ(table.RowId(1), 0x200003u);
  EXPECT_EQ(table.Cell(1, kSubject)->AsString(), u"changed");
  // Only the subject was updated; the size keeps row 3's value of 3 * 100.
  EXPECT_EQ(table.Cell(1, kSize)->AsInt32(), 300);
  EXPECT_EQ(table.FindRow(0x300000), 399u);
  EXPECT_FALSE(table.FindRow(0x200002));
  // The added row is last, and its size is 401 * 100.
  EXPECT_EQ(table.Cell(399, kSize)->AsInt32(), 40100);
}

// Saving a message appends a row; the NDB layer shares the unchanged leading
// blocks of the row matrix, so they must come out byte for byte the same.
TEST(TableContextEdit, AppendingRowsKeepsLeadingMatrixBlocks) {
  TableContextBuilder builder(FileFormat::kUnicode, LayOutColumns(kTags));
  for (std::uint32_t n = 1; n <= 500; ++n) builder.AddRow(0x200000 + n, RowCells(n));
  NodeContent before = builder.Build();
  builder.AddRow(0x300000, RowCells(501));
  NodeContent after = builder.Build();
  // Picks the subnode with the most blocks as the row matrix.
  auto matrix = [](const NodeContent& content) -> const std::vector<std::vector<std::byte>>& {
    return std::max_element(content.subnodes.begin(), content.subnodes.end(),
                            [](const auto& a, const auto& b) { return a.content.blocks.size() < b.content.blocks.size(); })
        ->content.blocks;
  };
  const auto& old_blocks = matrix(before);
  const auto& new_blocks = matrix(after);
  ASSERT_GT(old_blocks.size(), 2u);
  ASSERT_GE(new_blocks.size(), old_blocks.size());
  // The last old block is left out because the appended row can land in it.
  for (std::size_t block = 0; block + 1 < old_blocks.size(); ++block) EXPECT_EQ(new_blocks[block], old_blocks[block]);
  // The heap changes only in block 0 (the row index's root), in the block
  // holding the fill levels of its last blocks, and at its end.
  ASSERT_GT(before.blocks.size(), 10u);
  // Skips block 0 and the last three, and any block IsBitmapBlock marks, since those may change.
  for (std::size_t block = 1; block + 3 < before.blocks.size(); ++block) {
    if (!IsBitmapBlock(block)) {
      EXPECT_EQ(after.blocks[block], before.blocks[block]) << block;
    }
  }
}

TEST(TableContextEdit, DropsCellsWithoutAColumn) {
  TableContextBuilder builder(FileFormat::kUnicode, LayOutColumns(kTags));
  // Tag 0x6666 is not among kTags, so LayOutColumns gives it no column.
  std::vector<PropertyValue> cells = {PropertyValue::Int32(MakeTag(0x6666, PropType::kInt32), 1),
                                      PropertyValue::Int32(kSize, 2)};
  builder.AddRow(7, cells);
  MemoryNode node(builder.Build(), FileFormat::kUnicode);
  TableContext table(node);
  EXPECT_EQ(table.Row(0).size(), 2u);  // the row id and the size
  EXPECT_FALSE(table.Cell(0, MakeTag(0x6666, PropType::kInt32)));
}

TEST(ColumnLayout, PlacesRowIdFirstAndAlignsCells) {
  std::vector<ColumnDescriptor> columns = LayOutColumns(kTags);
  // One column per tag, plus the row id and row version columns.
  ASSERT_EQ(columns.size(), std::size(kTags) + 2);
  for (const ColumnDescriptor& column : columns) {
    SCOPED_TRACE(column.tag);
    // Each cell sits at an offset that is a multiple of its own size.
    EXPECT_EQ(column.offset % column.size, 0);
    if (column.tag == kTagLtpRowId) {
      EXPECT_EQ(column.offset, 0);
    }
    if (column.tag == kTagLtpRowVer) {
      EXPECT_EQ(column.offset, 4);
    }
  }
  EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end(),
                             [](const auto& a, const auto& b) { return a.tag < b.tag; }));
}

}  // namespace
}  // namespace pst::ltp
