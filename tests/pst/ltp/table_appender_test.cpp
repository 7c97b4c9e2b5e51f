// Rows appended to a stored table context: read back after every earlier row,
// the table sound, and only the table's last blocks written again.

#include <gtest/gtest.h>

#include <memory>

#include "pst/ltp/ltp.h"
#include "table_cells.h"

namespace pst::ltp {
namespace {

using namespace testing_tables;

constexpr std::uint32_t kTableNid = 0x8022E;

struct AppendCase {
  const char* name;
  FileFormat format;
  std::uint32_t stored;     // rows of the table before the first append
  std::uint32_t per_round;  // rows each appender adds
  std::uint32_t rounds;
};

constexpr AppendCase kAppendCases[] = {
    // An empty or small table is built whole once, then appended to.
    {"EmptyUnicode", FileFormat::kUnicode, 0, 300, 3},
    {"SmallAnsi", FileFormat::kAnsi, 3, 300, 3},
    // Rows from 1791 on hold values in subnodes, stored and added alike.
    {"LargeUnicode", FileFormat::kUnicode, 1780, 40, 4},
    {"LargeAnsi", FileFormat::kAnsi, 1780, 40, 4},
    {"OneRowAtATime", FileFormat::kUnicode, 600, 1, 12},
    {"ManyLeavesAtOnce", FileFormat::kUnicode, 1000, 1500, 2},
};

class TableAppend : public testing::TestWithParam<AppendCase> {};

// The row matrix subnode's blocks written again, of a content that replaces one.
std::size_t NewMatrixBlocks(const NodeContent& content) {
  return content.subnodes.empty() ? 0 : content.subnodes.front().content.blocks.size();
}

TEST_P(TableAppend, ReadsBackEveryRowAndWritesOnlyTheLastBlocks) {
  const AppendCase& param = GetParam();
  auto stored =
      std::make_unique<MemoryNode>(BuildTable(param.format, param.stored), param.format, kTableNid);
  std::uint32_t rows = param.stored;
  for (std::uint32_t round = 0; round < param.rounds; ++round) {
    SCOPED_TRACE(round);
    const std::size_t stored_blocks = stored->BlockCount();
    TableAppender appender(*stored);
    for (std::uint32_t n = rows + 1; n <= rows + param.per_round; ++n)
      EXPECT_TRUE(appender.AddRow(RowId(n), RowCells(n)));
    rows += param.per_round;
    EXPECT_EQ(appender.RowCount(), rows);
    NodeContent content = appender.Build();
    // Once laid out for appending, a table keeps all its heap blocks but the
    // first and the last few, and all its row matrix blocks but the last.
    if (round > 0 && stored_blocks > 20) {
      std::size_t kept = 0;
      for (const KeptBlocks& run : content.kept_blocks) kept += run.count;
      EXPECT_GE(kept, stored_blocks - 12);
      EXPECT_LE(NewMatrixBlocks(content), 2 + param.per_round / 30);
    }
    stored =
        std::make_unique<MemoryNode>(std::move(content), param.format, kTableNid, stored.get());
    ASSERT_EQ(CheckNode(*stored), std::vector<std::string>{});
  }
  TableContext table(*stored);
  ASSERT_EQ(table.RowCount(), rows);
  for (std::uint32_t n = 1; n <= rows; ++n) {
    ExpectRow(table, n - 1, n);
    EXPECT_EQ(table.FindRow(RowId(n)), n - 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Ltp, TableAppend, testing::ValuesIn(kAppendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableAppend, RefusesARowIdTheTableHolds) {
  MemoryNode stored(BuildTable(FileFormat::kUnicode, 700), FileFormat::kUnicode, kTableNid);
  TableAppender appender(stored);
  EXPECT_FALSE(appender.AddRow(RowId(5), RowCells(5)));
  EXPECT_TRUE(appender.AddRow(RowId(701), RowCells(701)));
  EXPECT_FALSE(appender.AddRow(RowId(701), RowCells(701)));
  EXPECT_EQ(appender.RowCount(), 701u);
}

// A row id below the stored ones goes in the middle of the row index: the
// table is built whole, rows still in the order they were added.
TEST(TableAppend, BuildsWholeForARowIdBelowTheStoredOnes) {
  MemoryNode stored(BuildTable(FileFormat::kUnicode, 900), FileFormat::kUnicode, kTableNid);
  TableAppender appender(stored);
  EXPECT_TRUE(appender.AddRow(RowId(901), RowCells(901)));
  EXPECT_TRUE(appender.AddRow(0x1000, RowCells(902)));
  NodeContent content = appender.Build();
  EXPECT_TRUE(content.kept_blocks.empty());
  MemoryNode built(std::move(content), FileFormat::kUnicode, kTableNid, &stored);
  ASSERT_EQ(CheckNode(built), std::vector<std::string>{});
  TableContext table(built);
  ASSERT_EQ(table.RowCount(), 902u);
  for (std::uint32_t n = 1; n <= 901; ++n) ExpectRow(table, n - 1, n);
  EXPECT_EQ(table.RowId(901), 0x1000u);
  EXPECT_EQ(table.FindRow(0x1000), 901u);
  EXPECT_EQ(table.FindRow(RowId(900)), 899u);
}

// More rows than two levels of a row index hold: a third level.
TEST(TableAppend, GrowsTheRowIndexByALevel) {
  const std::uint32_t kSizeOnly[] = {kSize};
  auto cells = [](std::uint32_t n) {
    return std::vector<PropertyValue>{PropertyValue::Int32(kSize, static_cast<std::int32_t>(n))};
  };
  TableContextBuilder builder(FileFormat::kUnicode, LayOutColumns(kSizeOnly));
  constexpr std::uint32_t kStored = 447 * 447 - 10;  // leaves of 447 records, 447 to an index item
  for (std::uint32_t n = 1; n <= kStored; ++n) builder.AddRow(n, cells(n));
  MemoryNode stored(builder.Build(), FileFormat::kUnicode, kTableNid);
  TableAppender appender(stored);
  for (std::uint32_t n = kStored + 1; n <= kStored + 30; ++n)
    EXPECT_TRUE(appender.AddRow(n, cells(n)));
  MemoryNode built(appender.Build(), FileFormat::kUnicode, kTableNid, &stored);
  ASSERT_EQ(CheckNode(built), std::vector<std::string>{});
  TableContext table(built);
  ASSERT_EQ(table.RowCount(), kStored + 30);
  for (std::uint32_t n : {1u, kStored, kStored + 1, kStored + 30}) {
    SCOPED_TRACE(n);
    EXPECT_EQ(table.FindRow(n), n - 1);
    EXPECT_EQ(table.Cell(n - 1, kSize)->AsInt32(), static_cast<std::int32_t>(n));
  }
}

}  // namespace
}  // namespace pst::ltp
