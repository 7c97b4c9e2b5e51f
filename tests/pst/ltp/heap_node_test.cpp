// The heap-on-node builder and reader together: items across blocks, the
// block headers and fill levels ([MS-PST] 2.3.1).

#include <gtest/gtest.h>

#include "pst/ltp/heap_builder.h"
#include "pst/ltp/heap_node.h"

namespace pst::ltp {
namespace {

// Bytes come from the seed and the position, so a test can rebuild item i's expected content
// without storing it. For example, seed 2 at position 3 gives byte 2*7+3 = 17.
std::vector<std::byte> Item(std::size_t size, std::size_t seed) {
  std::vector<std::byte> item(size);
  for (std::size_t i = 0; i < size; ++i) item[i] = static_cast<std::byte>((seed * 7 + i) & 0xFF);
  return item;
}

struct BuiltHeap {
  std::vector<Hid> hids;
  MemoryNode node;
};

BuiltHeap Build(FileFormat format, std::size_t items, std::size_t item_size) {
  HeapBuilder builder(format, HeapClient::kBTree);
  std::vector<Hid> hids;
  // Sizes cycle through item_size to item_size+6 (i % 7), so items differ in length and blocks do
  // not fill evenly. The first handle becomes the user root.
  for (std::size_t i = 0; i < items; ++i) hids.push_back(builder.Allocate(Item(item_size + i % 7, i)));
  builder.set_user_root(hids.front());
  return {hids, MemoryNode(NodeContent{builder.Finish(), nullptr, {}}, format)};
}

TEST(HeapNode, ReadsEveryItemBackAcrossBlocks) {
  for (FileFormat format : {FileFormat::kUnicode, FileFormat::kAnsi}) {
    BuiltHeap heap = Build(format, 12000, 100);
    HeapNode reader(heap.node);
    ASSERT_GT(reader.block_count(), 140u);  // past the second HNBITMAPHDR at block 136
    EXPECT_EQ(reader.client(), HeapClient::kBTree);
    EXPECT_EQ(reader.user_root(), heap.hids.front());
    for (std::size_t i = 0; i < heap.hids.size(); ++i) {
      std::span<const std::byte> item = reader.Item(heap.hids[i]);
      // Each item is compared against a copy regenerated with the same size and seed that Build
      // used.
      ASSERT_TRUE(std::equal(item.begin(), item.end(), Item(100 + i % 7, i).begin())) << i;
    }
  }
}

TEST(HeapNode, RecordsEachBlocksFillLevel) {
  BuiltHeap heap = Build(FileFormat::kUnicode, 3000, 100);
  HeapNode reader(heap.node);
  for (std::size_t block = 0; block < reader.block_count(); ++block) {
    SCOPED_TRACE(block);
    // Free space is derived from the stored block size. So the recorded level must match FillLevel
    // of that figure for every block, including a last block that is only partly filled.
    std::size_t free = MaxBlockData(FileFormat::kUnicode) - reader.Block(block).size();
    EXPECT_EQ(reader.RecordedFillLevel(block), FillLevel(free));
    EXPECT_LE(reader.Block(block).size(), MaxBlockData(FileFormat::kUnicode));
  }
}

TEST(HeapNode, FillsBlocksBeforeStartingNewOnes) {
  BuiltHeap heap = Build(FileFormat::kUnicode, 400, 1000);
  HeapNode reader(heap.node);
  // Items here are 1000 to 1006 bytes. Every block but the last must hold more than the maximum
  // minus 1100, so a new block starts only when less than about one item's room is left.
  for (std::size_t block = 0; block + 1 < reader.block_count(); ++block)
    EXPECT_GT(reader.Block(block).size(), MaxBlockData(FileFormat::kUnicode) - 1100) << block;
}

TEST(HeapNode, HoldsAtMost2047ItemsPerBlock) {
  HeapBuilder builder(FileFormat::kUnicode, HeapClient::kBTree);
  Hid last = 0;
  // Empty items still take an offset each. So 5000 of them split at 2047 per block into 2047 +
  // 2047 + 906 items, which is three blocks.
  for (int i = 0; i < 5000; ++i) last = builder.Allocate({});
  MemoryNode node(NodeContent{builder.Finish(), nullptr, {}}, FileFormat::kUnicode);
  HeapNode reader(node);
  ASSERT_EQ(reader.block_count(), 3u);
  // Block 0 holds 2047 items but shows 2048 offsets: one more entry than items.
  EXPECT_EQ(reader.Offsets(0).size(), 2048u);
  // The last handle falls in block 2 at index 5000 - 2*2047 = 906.
  EXPECT_EQ(last, MakeHid(2, 5000 - 2 * 2047));
}

// Values from [MS-PST] 2.3.1.5.
TEST(FillLevel, FollowsTheFreeSpaceBands) {
  // Each pair sits on a band edge, the free size at a threshold or just below it, down to 0 free
  // bytes at level 15.
  constexpr struct {
    std::size_t free;
    std::uint8_t level;
  } kBands[] = {{8000, 0}, {3584, 0}, {3583, 1}, {2560, 1}, {2048, 2}, {1792, 3}, {1536, 4}, {1280, 5},
                {1024, 6}, {768, 7},  {512, 8},  {256, 9},  {128, 10}, {64, 11},  {32, 12},  {16, 13},
                {8, 14},   {7, 15},   {0, 15}};
  for (const auto& band : kBands) {
    SCOPED_TRACE(band.free);
    EXPECT_EQ(FillLevel(band.free), band.level);
  }
}

}  // namespace
}  // namespace pst::ltp
