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

std::size_t EvenUp(std::size_t n) { return n + (n & 1); }

}  // namespace

HeapBuilder::HeapBuilder(FileFormat format, HeapClient client)
    : block_size_(MaxBlockData(format)), client_(client) {
  AddPage();
}

// A page's room is taken whole at once: it fills item by item, and growing
// its vectors step by step cost more than the bytes themselves.
void HeapBuilder::AddPage() {
  Page& page = pages_.emplace_back();
  page.data.reserve(block_size_);
  page.ends.reserve(kInitialItemRoom);
}

// Free bytes the page would keep after taking one more item of this size;
// negative results come back as SIZE_MAX to mean "does not fit".
std::size_t HeapBuilder::FreeAfterAdding(std::size_t page, std::size_t size) const {
  const Page& p = pages_[page];
  if (p.ends.size() >= kMaxHidIndex) return SIZE_MAX;
  std::size_t needed = EvenUp(HeapBlockHeaderSize(page) + p.data.size() + size) + PageMapSize(p.ends.size() + 1);
  return needed <= block_size_ ? block_size_ - needed : SIZE_MAX;
}

Hid HeapBuilder::Allocate(std::span<const std::byte> bytes) {
  assert(bytes.size() <= kMaxHeapItemSize);
  std::size_t page = std::max(first_open_, pages_.size() > kSearchWindow ? pages_.size() - kSearchWindow : 0);
  while (page < pages_.size() && FreeAfterAdding(page, bytes.size()) == SIZE_MAX) ++page;
  if (page == pages_.size()) {
    constexpr std::size_t kMaxBlocks = 0x10000;  // hidBlockIndex is 16 bits
    if (pages_.size() == kMaxBlocks) throw Error(ErrorKind::kLimit, "heap-on-node outgrows 65536 blocks");
    AddPage();
  }
  Page& target = pages_[page];
  target.data.insert(target.data.end(), bytes.begin(), bytes.end());
  target.ends.push_back(static_cast<std::uint16_t>(target.data.size()));
  while (first_open_ < pages_.size() && FreeAfterAdding(first_open_, 0) < kFullEnough) ++first_open_;
  return MakeHid(static_cast<std::uint32_t>(page), static_cast<std::uint32_t>(target.ends.size()));
}

void HeapBuilder::Overwrite(Hid hid, std::span<const std::byte> bytes) {
  Page& page = pages_.at(HidBlock(hid));
  std::size_t index = HidIndex(hid) - 1;
  std::size_t begin = index == 0 ? 0 : page.ends.at(index - 1);
  assert(page.ends.at(index) - begin == bytes.size());
  std::copy(bytes.begin(), bytes.end(), page.data.begin() + static_cast<std::ptrdiff_t>(begin));
}

std::vector<std::byte> HeapBuilder::EncodePage(std::size_t page) const {
  const Page& p = pages_[page];
  const std::size_t header = HeapBlockHeaderSize(page);
  std::vector<std::byte> block;
  block.reserve(EvenUp(header + p.data.size()) + PageMapSize(p.ends.size()));
  block.resize(header);
  block.insert(block.end(), p.data.begin(), p.data.end());
  if (block.size() % 2) block.push_back(std::byte{0});
  ByteWriter(block).U16(0, static_cast<std::uint16_t>(block.size()));  // ibHnpm
  AppendU16(block, static_cast<std::uint16_t>(p.ends.size()));  // cAlloc
  AppendU16(block, 0);                                            // cFree
  AppendU16(block, static_cast<std::uint16_t>(header));           // rgibAlloc
  for (std::uint16_t end : p.ends) AppendU16(block, static_cast<std::uint16_t>(header + end));
  return block;
}

std::vector<std::vector<std::byte>> HeapBuilder::Finish() const {
  std::vector<std::vector<std::byte>> blocks;
  for (std::size_t page = 0; page < pages_.size(); ++page) blocks.push_back(EncodePage(page));
  auto set_level = [&](std::vector<std::byte>& owner, std::size_t at, std::size_t slot, std::size_t block) {
    std::uint8_t level = FillLevel(block_size_ - blocks[block].size());
    std::byte& pair = owner[at + slot / 2];
    pair |= static_cast<std::byte>(slot % 2 == 0 ? level : level << 4);
  };
  std::vector<std::byte>& first = blocks[0];
  first[2] = std::byte{kHeapSignature};
  first[3] = static_cast<std::byte>(client_);
  ByteWriter(first).U32(4, user_root_);
  for (std::size_t block = 0; block < blocks.size() && block < 8; ++block) set_level(first, 8, block, block);
  for (std::size_t owner = 8; owner < blocks.size(); owner += kHeapBitmapBlocks)
    for (std::size_t slot = 0; slot < kHeapBitmapBlocks && owner + slot < blocks.size(); ++slot)
      set_level(blocks[owner], 2, slot, owner + slot);
  return blocks;
}

}  // namespace pst::ltp
