#include "pst/ltp/bth_builder.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ltp/bth.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

// Records per item, and the byte size of each item for `count` records.
std::vector<std::size_t> ItemSizes(std::size_t count, std::size_t record_size) {
  std::size_t per_item = kMaxHeapItemSize / record_size;
  std::vector<std::size_t> sizes;
  for (std::size_t at = 0; at < count; at += per_item) sizes.push_back(std::min(per_item, count - at) * record_size);
  return sizes;
}

}  // namespace

std::array<std::byte, kBthHeaderSize> EncodeBthHeader(std::size_t key_size, std::size_t entry_size,
                                                      std::size_t index_levels, Hid root) {
  std::array<std::byte, kBthHeaderSize> header;
  ByteWriter writer(header);
  writer.U8(0, kBthType);
  writer.U8(1, static_cast<std::uint8_t>(key_size));
  writer.U8(2, static_cast<std::uint8_t>(entry_size));
  writer.U8(3, static_cast<std::uint8_t>(index_levels));
  writer.U32(4, root);
  return header;
}

std::pair<Hid, std::size_t> AllocateIndexLevels(HeapBuilder& heap, std::size_t key_size,
                                                std::vector<std::byte> children) {
  const std::size_t record = key_size + kBthHidSize;
  assert(children.size() % record == 0);
  if (children.empty()) return {0, 0};
  std::size_t levels = 0;
  while (children.size() > record) {
    std::vector<std::byte> parents;
    std::size_t at = 0;
    for (std::size_t size : ItemSizes(children.size() / record, record)) {
      const auto item = std::span(children).subspan(at, size);
      parents.insert(parents.end(), item.begin(),
                     item.begin() + static_cast<std::ptrdiff_t>(key_size));
      AppendU32(parents, heap.Allocate(item));
      at += size;
    }
    children = std::move(parents);
    ++levels;
  }
  return {ByteReader(children, "BTH index").U32(key_size), levels};
}

BthBuilder::BthBuilder(HeapBuilder& heap, std::size_t key_size, std::size_t entry_size, std::size_t count)
    : key_size_(key_size), entry_size_(entry_size), count_(count) {
  header_ = heap.Allocate(std::vector<std::byte>(kBthHeaderSize));
}

void BthBuilder::ReserveItems(HeapBuilder& heap) {
  std::size_t items = count_;
  std::size_t record = key_size_ + entry_size_;
  while (items > 0) {
    std::vector<Hid> level;
    for (std::size_t size : ItemSizes(items, record)) level.push_back(heap.Allocate(std::vector<std::byte>(size)));
    items = level.size() > 1 ? level.size() : 0;
    levels_.push_back(std::move(level));
    record = key_size_ + kBthHidSize;
  }
}

void BthBuilder::Fill(HeapBuilder& heap, std::span<const std::byte> records) const {
  assert(records.size() == count_ * (key_size_ + entry_size_));
  assert(count_ == 0 || !levels_.empty());
  std::vector<std::byte> level_records(records.begin(), records.end());
  std::size_t record = key_size_ + entry_size_;
  for (const std::vector<Hid>& level : levels_) {
    std::vector<std::byte> parents;
    std::size_t per_item = kMaxHeapItemSize / record;
    for (std::size_t i = 0; i < level.size(); ++i) {
      std::size_t at = i * per_item * record;
      std::size_t size = std::min(per_item * record, level_records.size() - at);
      heap.Overwrite(level[i], std::span(level_records).subspan(at, size));
      parents.insert(parents.end(), level_records.begin() + at, level_records.begin() + at + key_size_);
      AppendU32(parents, level[i]);
    }
    level_records = std::move(parents);
    record = key_size_ + kBthHidSize;
  }
  heap.Overwrite(header_,
                 EncodeBthHeader(key_size_, entry_size_, levels_.empty() ? 0 : levels_.size() - 1,
                                 levels_.empty() ? 0 : levels_.back().front()));
}

}  // namespace pst::ltp
