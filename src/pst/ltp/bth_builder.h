#pragma once

// Writes a BTH (layout in bth.h) into a heap being built. The header and the
// items are placed first, before the values the records point to, as Outlook
// lays out its heaps; Fill writes them once the records are known.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "pst/ltp/bth.h"
#include "pst/ltp/heap_builder.h"

namespace pst::ltp {

// A BTHHEADER; root 0 for an empty tree.
std::array<std::byte, kBthHeaderSize> EncodeBthHeader(std::size_t key_size, std::size_t entry_size,
                                                      std::size_t index_levels, Hid root);

// Allocates the index levels over `children`, one record (key_size bytes of
// the child's first key, then its HID) per item of the level below; returns
// the root and the number of index levels. A single child is the root itself.
std::pair<Hid, std::size_t> AllocateIndexLevels(HeapBuilder& heap, std::size_t key_size,
                                                std::vector<std::byte> children);

class BthBuilder {
 public:
  // Reserves room for the header of a BTH of `count` records.
  BthBuilder(HeapBuilder& heap, std::size_t key_size, std::size_t entry_size, std::size_t count);
  // Reserves room for the items (Outlook puts a TCINFO between the two).
  void ReserveItems(HeapBuilder& heap);

  Hid header() const { return header_; }

  // Requires: ReserveItems was called; count records of key_size + entry_size bytes, sorted by key,
  // keys unique.
  void Fill(HeapBuilder& heap, std::span<const std::byte> records) const;

 private:
  std::size_t key_size_;
  std::size_t entry_size_;
  std::size_t count_;
  Hid header_ = 0;
  std::vector<Hid> items_;  // the items of each level, leaves first
  std::size_t levels_ = 0;
};

}  // namespace pst::ltp
