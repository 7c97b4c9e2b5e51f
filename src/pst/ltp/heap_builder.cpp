#include "pst/ltp/heap_builder.h"

#include <cassert>

#include "pst/byte_writer.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

// A page with less room than this is not worth searching again.
constexpr std::size_t kFullEnough = 16;

std::size_t EvenUp(std::size_t n) { return n + (n & 1); }

}  // namespace

HeapBuilder::HeapBuilder(FileFormat format, HeapClient client)
    : block_size_(MaxBlockData(format)), client_(client), pages_(1) {}

// Free bytes the page would keep after taking one more item of this size;
// negative results come back as SIZE_MAX to mean "does not fit".
std::size_t HeapBuilder::FreeAfterAdding(std::size_t page, std::size_t size) const {
  const Page& p = pages_[page];
  if (p.items.size() >= kMaxHidIndex) return SIZE_MAX;
  std::size_t needed = EvenUp(HeapBlockHeaderSize(page) + p.used + size) + PageMapSize(p.items.size() + 1);
  return needed <= block_size_ ? block_size_ - needed : SIZE_MAX;
}

Hid HeapBuilder::Allocate(std::span<const std::byte> bytes) {
  assert(bytes.size() <= kMaxHeapItemSize);
  std::size_t page = first_open_;
  while (page < pages_.size() && FreeAfterAdding(page, bytes.size()) == SIZE_MAX) ++page;
  if (page == pages_.size()) {
    constexpr std::size_t kMaxBlocks = 0x10000;  // hidBlockIndex is 16 bits
    if (pages_.size() == kMaxBlocks) throw Error(ErrorKind::kLimit, "heap-on-node outgrows 65536 blocks");
    pages_.emplace_back();
  }
  pages_[page].items.emplace_back(bytes.begin(), bytes.end());
  pages_[page].used += bytes.size();
  while (first_open_ < pages_.size() && FreeAfterAdding(first_open_, 0) < kFullEnough) ++first_open_;
  return MakeHid(static_cast<std::uint32_t>(page), static_cast<std::uint32_t>(pages_[page].items.size()));
}

void HeapBuilder::Overwrite(Hid hid, std::span<const std::byte> bytes) {
  std::vector<std::byte>& item = pages_.at(HidBlock(hid)).items.at(HidIndex(hid) - 1);
  assert(item.size() == bytes.size());
  item.assign(bytes.begin(), bytes.end());
}

std::vector<std::byte> HeapBuilder::EncodePage(std::size_t page) const {
  const Page& p = pages_[page];
  std::vector<std::byte> block(HeapBlockHeaderSize(page));
  std::vector<std::uint16_t> offsets{static_cast<std::uint16_t>(block.size())};
  for (const std::vector<std::byte>& item : p.items) {
    block.insert(block.end(), item.begin(), item.end());
    offsets.push_back(static_cast<std::uint16_t>(block.size()));
  }
  if (block.size() % 2) block.push_back(std::byte{0});
  ByteWriter(block).U16(0, static_cast<std::uint16_t>(block.size()));  // ibHnpm
  AppendU16(block, static_cast<std::uint16_t>(p.items.size()));   // cAlloc
  AppendU16(block, 0);                                              // cFree
  for (std::uint16_t offset : offsets) AppendU16(block, offset);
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
