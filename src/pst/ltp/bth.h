#pragma once

// BTH (BTree-on-Heap), [MS-PST] 2.3.2.
//   BTHHEADER (8 bytes): 0 bType u8 (0xB5) | 1 cbKey u8 (2, 4, 8 or 16) | 2 cbEnt u8 (1-32) |
//                        3 bIdxLevels u8 | 4 hidRoot u32 (0 when empty)
//   Leaf items (level 0): records of cbKey key + cbEnt data, sorted by key.
//   Index items (levels above): records of cbKey key + hidNextLevel u32; each key is
//   the first key of the item it points to.
// Keys compare as little-endian unsigned numbers.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "pst/ltp/heap_node.h"

namespace pst::ltp {

constexpr std::uint8_t kBthType = 0xB5;
constexpr std::size_t kBthHeaderSize = 1 + 1 + 1 + 1 + 4;
constexpr std::size_t kBthHidSize = 4;  // hidNextLevel
static_assert(kBthHeaderSize == 8);

// Reads a BTH. Borrows the heap, which must outlive this object.
class Bth {
 public:
  // Reads and checks the BTHHEADER at this HID. Throws kCorrupt.
  Bth(const HeapNode& heap, Hid header);

  std::size_t key_size() const { return key_size_; }
  std::size_t entry_size() const { return entry_size_; }
  std::size_t levels() const { return levels_; }

  // The data of the record with this key. Requires: key_size() <= 8.
  std::optional<std::span<const std::byte>> Find(std::uint64_t key) const;
  // Every record in key order. Throws kCorrupt on an item reached twice or
  // keys out of order, so a damaged tree cannot loop.
  void ForEach(const std::function<void(std::span<const std::byte> key,
                                        std::span<const std::byte> data)>& visit) const;

  // The items of the tree, reading only the index items: the leaves in key
  // order, each with its first key, and the index items above them.
  struct Shape {
    std::vector<std::pair<std::uint64_t, Hid>> leaves;
    std::vector<Hid> index_items;
  };
  // Throws kCorrupt as ForEach does.
  Shape ReadShape() const;

 private:
  std::span<const std::byte> Node(Hid hid, std::size_t record_size) const;
  [[noreturn]] void Fail(const std::string& what) const;

  const HeapNode& heap_;
  std::size_t key_size_ = 0;
  std::size_t entry_size_ = 0;
  std::size_t levels_ = 0;
  Hid root_ = 0;
};

// Reads a key of up to 8 bytes as a number.
std::uint64_t BthKey(std::span<const std::byte> key);

}  // namespace pst::ltp
