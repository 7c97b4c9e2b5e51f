// Damaged heaps, BTHs and contexts: each one a kCorrupt error, never a crash.

#include <gtest/gtest.h>

#include "pst/ltp/ltp.h"

namespace pst::ltp {
namespace {

// One property of each kind that the damage cases reach: a fixed-size number, a heap string and a
// large blob.
constexpr std::uint32_t kNumber = MakeTag(0x0001, PropType::kInt32);
constexpr std::uint32_t kText = MakeTag(0x0002, PropType::kString);
constexpr std::uint32_t kBlob = MakeTag(0x0003, PropType::kBinary);

// A PC whose first block is laid out as (see heap_format.h, bth.h, pc_format.h):
//   0 HNHDR | 12 BTHHEADER | 20 BTH leaf (3 records of 8) | 44 "hello" | 54 HNPAGEMAP
NodeContent SmallPropertyContext() {
  PropertyContextBuilder builder(FileFormat::kUnicode);
  builder.Set(PropertyValue::Int32(kNumber, 42));
  builder.Set(PropertyValue::String(kText, u"hello"));
  // The blob's record is the third 8-byte leaf record, whose value field ValueSubnodeMissing
  // overwrites at kLeaf + 16 + 4.
  builder.Set(PropertyValue::Binary(kBlob, std::vector<std::byte>(5000, std::byte{1})));
  return builder.Build();
}

// A TC of two rows whose first block starts
//   0 HNHDR | 12 row index BTHHEADER | 20 TCINFO
NodeContent SmallTableContext() {
  constexpr std::uint32_t kTags[] = {kNumber, kText};
  TableContextBuilder builder(FileFormat::kUnicode, LayOutColumns(kTags));
  // Two rows with ids 1 and 2 and the same cells.
  for (std::uint32_t id : {1u, 2u}) {
    std::vector<PropertyValue> cells = {PropertyValue::Int32(kNumber, 7), PropertyValue::String(kText, u"row")};
    builder.AddRow(id, cells);
  }
  return builder.Build();
}

void ReadEverything(const NodeSource& node) {
  // Byte 3 of the first block is the client signature (see ClientSignature). 0x7C selects a table
  // context; any other value is read as a property context.
  if (std::to_integer<std::uint8_t>(node.ReadBlock(0).at(3)) == 0x7C) {
    TableContext table(node);
    // Reads every row and then looks each up by its id, so damage anywhere in the row data or row
    // index is reached.
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      table.Row(row);
      table.FindRow(table.RowId(row));
    }
    return;
  }
  PropertyContext pc(node);
  pc.ReadAll();
  // Opening the blob forces its out-of-heap value to be read.
  pc.OpenValue(TagId(kBlob));
}

// Writes value little-endian over size bytes at offset of block 0.
NodeContent Damaged(NodeContent content, std::size_t offset, std::uint32_t value, std::size_t size) {
  // e.g. value 0x0120 with size 4 writes the bytes 20 01 00 00.
  for (std::size_t i = 0; i < size; ++i)
    content.blocks.at(0).at(offset + i) = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  return content;
}

struct DamageCase {
  const char* name;
  bool table;
  std::size_t offset;
  std::uint32_t value;
  std::size_t size;
};

// Offsets taken from the layout comments above: the page map of the property context, the first
// leaf record, and TCINFO in the table.
constexpr std::size_t kPageMap = 54;
constexpr std::size_t kLeaf = 20;
constexpr std::size_t kTableInfo = 20;

// Each row writes one value over the intact context. For example, AllocOffsetsOutOfOrder sets the
// third allocation offset (page map + 4 + 2*2 = 62) to 16, before the earlier offsets, while
// UserRootInMissingBlock puts block index 5 in the high half of the root id.
constexpr DamageCase kDamage[] = {
    {"HeapSignature", false, 2, 0x00, 1},
    {"ClientSignature", false, 3, 0x11, 1},
    {"PageMapPastBlockEnd", false, 0, 0xFFFF, 2},
    {"PageMapInsideHeader", false, 0, 0x0004, 2},
    {"AllocCountTooLarge", false, kPageMap, 0x0FFF, 2},
    {"AllocOffsetsOutOfOrder", false, kPageMap + 4 + 2 * 2, 0x0010, 2},
    {"UserRootUnallocated", false, 4, 0x0120, 4},
    {"UserRootInMissingBlock", false, 4, 0x00050020, 4},
    {"UserRootIsNotAHid", false, 4, 0x21, 4},
    {"BthType", false, 12, 0x00, 1},
    {"BthKeySize", false, 13, 3, 1},
    {"BthEntrySize", false, 14, 0, 1},
    {"BthRootNotWholeRecords", false, 16, 0x60, 4},
    {"BthLevelsTooMany", false, 15, 1, 1},
    {"ValueHidUnallocated", false, kLeaf + 8 + 4, 0x01E0, 4},
    {"ValueSubnodeMissing", false, kLeaf + 16 + 4, 0xFFFF, 4},
    {"TableSignature", true, kTableInfo, 0x00, 1},
    {"TableColumnCountTooLarge", true, kTableInfo + 1, 0xFF, 1},
    {"TableGroupEndsOutOfOrder", true, kTableInfo + 2, 0xFFFF, 2},
    {"TableColumnOutsideRow", true, kTableInfo + 22 + 4, 0xFFF0, 2},
    {"TableRowIndexNotABth", true, kTableInfo + 10, 0x40, 4},
    {"TableRowsInMissingSubnode", true, kTableInfo + 14, 0x3F, 4},
    {"TableRowsUnallocated", true, kTableInfo + 14, 0x0640, 4},
};

class DamagedContext : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedContext, ReportsCorruption) {
  const DamageCase& damage = GetParam();
  NodeContent content = damage.table ? SmallTableContext() : SmallPropertyContext();
  if (!damage.table) {
    // The low byte of the page-map offset must be 54, or the fixed offsets in the table would
    // point at the wrong fields.
    ASSERT_EQ(std::to_integer<int>(content.blocks[0][0]), kPageMap);  // the layout the offsets assume
  }
  // Node id 0x21 is given so that the test can check the error message names the node.
  MemoryNode node(Damaged(std::move(content), damage.offset, damage.value, damage.size),
                  FileFormat::kUnicode, 0x21);
  try {
    ReadEverything(node);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kCorrupt) << error.what();
    EXPECT_NE(std::string(error.what()).find("node 0x21"), std::string::npos) << error.what();
  }
  // The checker must also report the damage, not only the reader.
  EXPECT_FALSE(CheckNode(node).empty());
}

INSTANTIATE_TEST_SUITE_P(Heap, DamagedContext, testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DamagedContext, BthThatLoopsEndsInAnError) {
  // Many ids make a two-level BTH; its index item then points at itself.
  PropertyContextBuilder builder(FileFormat::kUnicode);
  // 1000 properties are too many for one leaf, so the BTH gets an index level.
  for (std::uint16_t id = 1; id <= 1000; ++id) builder.Set(PropertyValue::Int32(MakeTag(id, PropType::kInt32), id));
  NodeContent content = builder.Build();
  std::vector<std::byte>& first = content.blocks[0];
  // hidRoot is read little-endian from the BTHHEADER, which lies at offset 12 + 4.
  std::uint32_t root = std::to_integer<std::uint32_t>(first[16]) | std::to_integer<std::uint32_t>(first[17]) << 8 |
                       std::to_integer<std::uint32_t>(first[18]) << 16 | std::to_integer<std::uint32_t>(first[19]) << 24;
  ASSERT_EQ(std::to_integer<int>(first[15]), 1);  // bIdxLevels
  std::size_t map = std::to_integer<std::size_t>(first[0]) | std::to_integer<std::size_t>(first[1]) << 8;
  // The HID's allocation index is held in bits 5 to 15; page-map entry index - 1 gives where the
  // item starts.
  std::size_t index = (root >> 5) & 0x7FF;
  std::size_t item = std::to_integer<std::size_t>(first[map + 4 + 2 * (index - 1)]) |
                     std::to_integer<std::size_t>(first[map + 5 + 2 * (index - 1)]) << 8;
  // Skips the two-byte key of the first index record and overwrites its child id with the root, so
  // the index points at itself.
  for (std::size_t i = 0; i < 4; ++i) first[item + 2 + i] = static_cast<std::byte>((root >> (8 * i)) & 0xFF);
  MemoryNode node(std::move(content), FileFormat::kUnicode);
  // Construction must stop with an error instead of looping forever.
  EXPECT_THROW(PropertyContext{node}, Error);
  EXPECT_FALSE(CheckNode(node).empty());
}

TEST(DamagedContext, NodeWithoutBlocksIsCorrupt) {
  MemoryNode node(NodeContent{}, FileFormat::kUnicode);
  EXPECT_THROW(PropertyContext{node}, Error);
  // A node with no blocks gives exactly one problem from the checker.
  EXPECT_EQ(CheckNode(node).size(), 1u);
}

// Every byte of the first block set to a few values: reading ends in a result
// or a pst::Error, and the checker never throws.
TEST(DamagedContext, AnyByteChangedNeverCrashes) {
  for (bool table : {false, true}) {
    NodeContent original = table ? SmallTableContext() : SmallPropertyContext();
    // Used only for the size; each attempt below builds fresh content, because Damaged takes its
    // content by value and changes it.
    std::size_t size = original.blocks[0].size();
    for (std::size_t offset = 0; offset < size; ++offset) {
      for (std::uint32_t value : {0x00u, 0xFFu, 0x20u, 0x7Fu}) {
        NodeContent content = table ? SmallTableContext() : SmallPropertyContext();
        MemoryNode node(Damaged(std::move(content), offset, value, 1), FileFormat::kUnicode);
        try {
          ReadEverything(node);
        } catch (const Error&) {
          // A damaged node may be refused; crashing or hanging is what this guards.
        }
        // Whatever reading did, the checker must return normally.
        EXPECT_NO_THROW(CheckNode(node));
      }
    }
  }
}

}  // namespace
}  // namespace pst::ltp
