/*
 * Lays out a BTH inside a heap being built. The constructor reserves the header, ReserveItems
 * reserves zeroed items level by level from the leaves up, and Fill later overwrites them with the
 * sorted records and the index records derived from them, then writes the header naming the top
 * item. Fill must split records exactly as ReserveItems sized the items, because Overwrite needs
 * each item's size to match. AllocateIndexLevels instead allocates index levels at once over
 * children already written.
 */
#include "pst/ltp/bth_builder.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ltp/bth.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
// index_levels counts only the levels above the leaf items, and the casts below store each size in
// a single byte.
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

// Each pass groups as many whole records as fit in one heap item, allocates each group, and keeps
// its first key and HID as one record of the next level, until one record remains; that record's
// HID is the root. With room for 3 records per item, 7 children become items of 3, 3 and 1
// records, then one item of those 3 records, giving 2 levels.
std::pair<Hid, std::size_t> AllocateIndexLevels(HeapBuilder& heap, std::size_t key_size,
                                                std::vector<std::byte> children) {
  const std::size_t record = key_size + kBthHidSize;
  assert(children.size() % record == 0);
  // With no children the root is 0 with no levels, as in an empty tree's header.
  if (children.empty()) return {0, 0};
  std::size_t levels = 0;
  while (children.size() > record) {
    const std::size_t item_bytes = kMaxHeapItemSize / record * record;
    std::vector<std::byte> parents;
    for (std::size_t at = 0; at < children.size(); at += item_bytes) {
      const auto item = std::span(children).subspan(at, std::min(item_bytes, children.size() - at));
      parents.insert(parents.end(), item.begin(),
                     item.begin() + static_cast<std::ptrdiff_t>(key_size));
      AppendU32(parents, heap.Allocate(item));
    }
    children = std::move(parents);
    ++levels;
  }
  // The last record's HID follows its key_size bytes of key.
  return {ByteReader(children, "BTH index").U32(key_size), levels};
}

BthBuilder::BthBuilder(HeapBuilder& heap, std::size_t key_size, std::size_t entry_size, std::size_t count)
    : key_size_(key_size), entry_size_(entry_size), count_(count) {
  header_ = heap.Reserve(kBthHeaderSize);
}

// Uses the same grouping as Fill, leaves first, so items_ ends with the top item; with count 0
// nothing is reserved and levels_ stays 0. If 4 leaf records fit an item, 10 records take items of
// 4, 4 and 2; if those 3 index records fit one item, levels_ becomes 2.
void BthBuilder::ReserveItems(HeapBuilder& heap) {
  std::size_t records = count_;
  std::size_t record = key_size_ + entry_size_;
  while (records > 0) {
    const std::size_t per_item = kMaxHeapItemSize / record;
    const std::size_t items = (records + per_item - 1) / per_item;
    for (std::size_t at = 0; at < records; at += per_item)
      items_.push_back(heap.Reserve(std::min(per_item, records - at) * record));
    ++levels_;
    // A level of one item is the root, so the loop stops; every later level holds key-and-HID
    // records.
    records = items > 1 ? items : 0;
    record = key_size_ + kBthHidSize;
  }
}

void BthBuilder::Fill(HeapBuilder& heap, std::span<const std::byte> records) const {
  assert(records.size() == count_ * (key_size_ + entry_size_));
  assert(count_ == 0 || levels_ > 0);
  // Each level's records are its items' first keys and HIDs, gathered while
  // the level below is written.
  std::vector<std::byte> above;
  // above owns each index level's bytes, so this span stays valid through the next pass.
  std::span<const std::byte> level_records = records;
  std::size_t record = key_size_ + entry_size_;
  std::size_t first_item = 0;
  for (std::size_t level = 0; level < levels_; ++level) {
    const std::size_t per_item = kMaxHeapItemSize / record;
    // This is the same ceiling division ReserveItems used, so item i of this level is
    // items_[first_item + i] and has the same size.
    const std::size_t items = (level_records.size() / record + per_item - 1) / per_item;
    std::vector<std::byte> parents;
    if (level + 1 < levels_) parents.reserve(items * (key_size_ + kBthHidSize));
    for (std::size_t i = 0; i < items; ++i) {
      const std::size_t at = i * per_item * record;
      const Hid item = items_[first_item + i];
      heap.Overwrite(
          item, level_records.subspan(at, std::min(per_item * record, level_records.size() - at)));
      // The top level has no parent level to record into.
      if (level + 1 == levels_) continue;
      parents.insert(parents.end(), level_records.begin() + at, level_records.begin() + at + key_size_);
      AppendU32(parents, item);
    }
    first_item += items;
    above = std::move(parents);
    level_records = above;
    record = key_size_ + kBthHidSize;
  }
  // levels_ counts the leaf level too, hence the minus one; the top item was reserved last.
  heap.Overwrite(header_, EncodeBthHeader(key_size_, entry_size_, levels_ == 0 ? 0 : levels_ - 1,
                                          items_.empty() ? 0 : items_.back()));
}

}  // namespace pst::ltp
