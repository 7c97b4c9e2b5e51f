// BTHs of every key size and a range of record sizes, one level and several
// ([MS-PST] 2.3.2), written by BthBuilder and read by Bth.

#include <gtest/gtest.h>

#include "pst/ltp/bth.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/heap_builder.h"
#include "pst/ltp/heap_node.h"

namespace pst::ltp {
namespace {

// One BTH shape: its key and data widths and its record count.
struct ShapeCase {
  const char* name;
  std::size_t key_size;
  std::size_t entry_size;
  std::size_t count;
  std::size_t levels;  // bIdxLevels expected
};

// levels counts index levels above the leaves, so 0 means a single leaf. Even an empty tree and
// 100 two-byte keys give 0, while 50000 records need 2.
constexpr ShapeCase kShapes[] = {
    {"Empty", 4, 4, 0, 0},
    {"TwoByteKeysOneLeaf", 2, 6, 100, 0},
    {"FourByteKeysTwoLevels", 4, 4, 1000, 1},
    {"EightByteKeys", 8, 1, 500, 1},
    {"SixteenByteKeys", 16, 32, 300, 1},
    {"ThreeLevels", 4, 32, 50000, 2},
};

// Key i is i * 3 + 1 spread over the key's low bytes; data repeats i's low byte.
std::vector<std::byte> Records(const ShapeCase& shape) {
  std::vector<std::byte> records;
  for (std::size_t i = 0; i < shape.count; ++i) {
    // Keys rise with i, so building in order gives sorted records; e.g. i = 2 gives key 7, stored
    // as 07 00 for a two-byte key.
    std::uint64_t key = i * 3 + 1;
    for (std::size_t b = 0; b < shape.key_size; ++b)
      records.push_back(static_cast<std::byte>(b < 8 ? (key >> (8 * b)) & 0xFF : 0));
    records.insert(records.end(), shape.entry_size, static_cast<std::byte>(i & 0xFF));
  }
  return records;
}

class BthShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(BthShape, ReadsBackEveryRecordInOrder) {
  const ShapeCase& shape = GetParam();
  HeapBuilder heap(FileFormat::kUnicode, HeapClient::kBTree);
  BthBuilder builder(heap, shape.key_size, shape.entry_size, shape.count);
  // The builder reserves its heap items first, so that header() can be set as the heap's user root
  // before the records are filled in.
  builder.ReserveItems(heap);
  heap.set_user_root(builder.header());
  std::vector<std::byte> records = Records(shape);
  builder.Fill(heap, records);
  MemoryNode node(NodeContent{heap.Finish(), nullptr, {}}, FileFormat::kUnicode);
  // An empty list from CheckNode means the checker found no problems in the built node.
  EXPECT_EQ(CheckNode(node), std::vector<std::string>{});

  HeapNode reader(node);
  Bth bth(reader, reader.user_root());
  EXPECT_EQ(bth.key_size(), shape.key_size);
  EXPECT_EQ(bth.entry_size(), shape.entry_size);
  EXPECT_EQ(bth.levels(), shape.levels);
  std::vector<std::byte> read;
  bth.ForEach([&](std::span<const std::byte> key, std::span<const std::byte> data) {
    read.insert(read.end(), key.begin(), key.end());
    read.insert(read.end(), data.begin(), data.end());
  });
  // The whole byte stream is compared, so both the records' order and their contents must match.
  EXPECT_EQ(read, records);
  // Find takes an integer key, so lookups are tried only for keys of up to 8 bytes.
  if (shape.key_size <= 8) {
    // Checks the first, middle and last records. With count 0, count - 1 wraps round, and the
    // guard below skips all three.
    for (std::size_t i : {std::size_t{0}, shape.count / 2, shape.count - 1}) {
      if (i >= shape.count) continue;
      std::optional<std::span<const std::byte>> data = bth.Find(i * 3 + 1);
      ASSERT_TRUE(data) << i;
      EXPECT_EQ((*data)[0], static_cast<std::byte>(i & 0xFF));
      // i * 3 + 2 falls between two keys, and key 0 lies below the smallest key, 1, so neither can
      // be found.
      EXPECT_FALSE(bth.Find(i * 3 + 2));
    }
    EXPECT_FALSE(bth.Find(0));
  }
}

INSTANTIATE_TEST_SUITE_P(Bth, BthShape, testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pst::ltp
