#include "pst/ltp/heap_builder.h"

#include <algorithm>
#include <cassert>

#include "pst/byte_writer.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

// A page with less room than this is not worth searching again.
constexpr std::size_t kFullEnough = 16;
// Only the last pages are searched for room, so a heap of thousands of items
// stays linear to build.
constexpr std::size_t kSearchWindow = 8;
constexpr std::size_t kInitialItemRoom = 64;
// Where block 0 (HNHDR) and a bitmap block (HNBITMAPHDR) record fill levels.
constexpr std::size_t kHeaderLevelsAt = 8;
constexpr std::size_t kBitmapLevelsAt = 2;
constexpr std::size_t kHeaderLevelCount = 8;

std::size_t EvenUp(std::size_t n) { return n + (n & 1); }

// The block whose header records the fill level of `block`.
std::size_t LevelOwner(std::size_t block) {
  return block < kHeaderLevelCount ? 0 : block - (block - 8) % kHeapBitmapBlocks;
}

}  // namespace

HeapBuilder::HeapBuilder(FileFormat format, HeapClient client)
    : block_size_(MaxBlockData(format)), client_(client) {
  AddPage();
}

HeapBuilder HeapBuilder::Resume(const HeapNode& stored, std::size_t first_taken) {
  HeapBuilder heap(stored.node().format(), stored.client());
  heap.user_root_ = stored.user_root();
  const std::size_t count = stored.block_count();
  // New items go to the last blocks only: those must be taken in.
  first_taken = std::min(first_taken, count > kSearchWindow ? count - kSearchWindow : 0);
  heap.pages_.assign(count, Page{{}, {}, false, 0});
  auto take = [&](std::size_t block) {
    Page& page = heap.pages_[block];
    if (page.taken) return;
    const std::span<const std::byte> bytes = stored.Block(block);
    const std::span<const std::uint16_t> offsets = stored.Offsets(block);
    const std::size_t header = HeapBlockHeaderSize(block);
    page.block.reserve(heap.block_size_);
    page.block.resize(header);
    page.block.insert(page.block.end(), bytes.begin() + offsets.front(),
                      bytes.begin() + offsets.back());
    for (std::size_t i = 1; i < offsets.size(); ++i)
      page.ends.push_back(static_cast<std::uint16_t>(header + offsets[i] - offsets.front()));
    page.taken = true;
  };
  take(0);
  for (std::size_t block = first_taken; block < count; ++block) {
    take(block);
    take(LevelOwner(block));
  }
  for (std::size_t block = 0; block < count; ++block)
    if (!heap.pages_[block].taken && heap.pages_[LevelOwner(block)].taken)
      heap.pages_[block].level = stored.RecordedFillLevel(block);
  heap.first_open_ = heap.first_taken_ = first_taken;
  return heap;
}

// A page's room is taken whole at once: it fills item by item, and growing
// its vectors step by step cost more than the bytes themselves. The block is
// built in place, so Finish hands it over without a copy.
void HeapBuilder::AddPage() {
  const std::size_t header = HeapBlockHeaderSize(pages_.size());
  Page& page = pages_.emplace_back();
  page.block.reserve(block_size_);
  page.block.resize(header);
  page.ends.reserve(kInitialItemRoom);
}

// Free bytes the page would keep after taking one more item of this size;
// negative results come back as SIZE_MAX to mean "does not fit".
std::size_t HeapBuilder::FreeAfterAdding(std::size_t page, std::size_t size) const {
  const Page& p = pages_[page];
  assert(p.taken);
  if (p.ends.size() >= kMaxHidIndex) return SIZE_MAX;
  std::size_t needed = EvenUp(p.block.size() + size) + PageMapSize(p.ends.size() + 1);
  return needed <= block_size_ ? block_size_ - needed : SIZE_MAX;
}

// The page a new item of this size goes to: the first in the search window
// with room, else a new one.
std::size_t HeapBuilder::PageFor(std::size_t size) {
  assert(size <= kMaxHeapItemSize);
  std::size_t page =
      std::max(first_open_, pages_.size() > kSearchWindow ? pages_.size() - kSearchWindow : 0);
  while (page < pages_.size() && FreeAfterAdding(page, size) == SIZE_MAX) ++page;
  if (page == pages_.size()) {
    constexpr std::size_t kMaxBlocks = 0x10000;  // hidBlockIndex is 16 bits
    if (pages_.size() == kMaxBlocks)
      throw Error(ErrorKind::kLimit, "heap-on-node outgrows 65536 blocks");
    AddPage();
  }
  return page;
}

// Ends the item just placed at the end of the page's block.
Hid HeapBuilder::EndItem(std::size_t page) {
  Page& target = pages_[page];
  target.ends.push_back(static_cast<std::uint16_t>(target.block.size()));
  while (first_open_ < pages_.size() && FreeAfterAdding(first_open_, 0) < kFullEnough)
    ++first_open_;
  return MakeHid(static_cast<std::uint32_t>(page), static_cast<std::uint32_t>(target.ends.size()));
}

Hid HeapBuilder::Reserve(std::size_t size) {
  const std::size_t page = PageFor(size);
  pages_[page].block.resize(pages_[page].block.size() + size);
  return EndItem(page);
}

Hid HeapBuilder::Allocate(std::span<const std::byte> bytes) {
  const std::size_t page = PageFor(bytes.size());
  pages_[page].block.insert(pages_[page].block.end(), bytes.begin(), bytes.end());
  return EndItem(page);
}

void HeapBuilder::Overwrite(Hid hid, std::span<const std::byte> bytes) {
  Page& page = pages_.at(HidBlock(hid));
  std::size_t index = HidIndex(hid) - 1;
  std::size_t begin = index == 0 ? HeapBlockHeaderSize(HidBlock(hid)) : page.ends.at(index - 1);
  assert(page.ends.at(index) - begin == bytes.size());
  std::copy(bytes.begin(), bytes.end(), page.block.begin() + static_cast<std::ptrdiff_t>(begin));
}

bool HeapBuilder::ReleaseLast(Hid hid) {
  const std::size_t block = HidBlock(hid);
  if (!IsHid(hid) || block >= pages_.size() || !pages_[block].taken) return false;
  Page& page = pages_[block];
  if (page.ends.empty() || HidIndex(hid) != page.ends.size()) return false;
  page.ends.pop_back();
  page.block.resize(page.ends.empty() ? HeapBlockHeaderSize(block) : page.ends.back());
  if (block >= first_taken_) first_open_ = std::min(first_open_, block);
  return true;
}

std::size_t HeapBuilder::EncodedSize(std::size_t page) const {
  const Page& p = pages_[page];
  return EvenUp(p.block.size()) + PageMapSize(p.ends.size());
}

// Completes the page's block: its header (with the fill levels it records)
// and page map around the items.
std::vector<std::byte> HeapBuilder::EncodePage(std::size_t page) {
  Page& p = pages_[page];
  const std::size_t header = HeapBlockHeaderSize(page);
  std::vector<std::byte> block = std::move(p.block);
  std::fill(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(header), std::byte{0});
  if (block.size() % 2) block.push_back(std::byte{0});
  ByteWriter(block).U16(0, static_cast<std::uint16_t>(block.size()));  // ibHnpm
  AppendU16(block, static_cast<std::uint16_t>(p.ends.size()));  // cAlloc
  AppendU16(block, 0);                                            // cFree
  AppendU16(block, static_cast<std::uint16_t>(header));           // rgibAlloc
  for (std::uint16_t end : p.ends) AppendU16(block, end);
  std::size_t levels_at = kBitmapLevelsAt;
  std::size_t level_count = kHeapBitmapBlocks;
  if (page == 0) {
    block[2] = std::byte{kHeapSignature};
    block[3] = static_cast<std::byte>(client_);
    ByteWriter(block).U32(4, user_root_);
    levels_at = kHeaderLevelsAt;
    level_count = kHeaderLevelCount;
  } else if (!IsBitmapBlock(page)) {
    return block;
  }
  for (std::size_t slot = 0; slot < level_count && page + slot < pages_.size(); ++slot) {
    const std::uint8_t level = pages_[page + slot].level;
    block[levels_at + slot / 2] |= static_cast<std::byte>(slot % 2 == 0 ? level : level << 4);
  }
  return block;
}

std::vector<std::vector<std::byte>> HeapBuilder::Finish() {
  NodeContent content;
  Finish(content);
  assert(content.kept_blocks.empty());
  return std::move(content.blocks);
}

void HeapBuilder::Finish(NodeContent& content) {
  for (std::size_t page = 0; page < pages_.size(); ++page)
    if (pages_[page].taken) pages_[page].level = FillLevel(block_size_ - EncodedSize(page));
  content.blocks.reserve(content.blocks.size() + pages_.size() - first_taken_ + 1);
  for (std::size_t page = 0; page < pages_.size(); ++page) {
    if (pages_[page].taken) {
      content.blocks.push_back(EncodePage(page));
    } else if (!content.kept_blocks.empty() &&
               content.kept_blocks.back().at == content.blocks.size()) {
      ++content.kept_blocks.back().count;
    } else {
      content.kept_blocks.push_back({content.blocks.size(), page, 1});
    }
  }
}

}  // namespace pst::ltp
