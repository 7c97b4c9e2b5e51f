/*
 * Reads a BTH stored in a heap node. The constructor checks the header; Find descends the index
 * levels by linear scan and binary-searches the leaf; ForEach walks every record recursively,
 * rejecting repeated items and unordered keys; ReadShape walks only index items to list the leaves
 * with their first keys. All item reads go through Node, which rejects sizes that are not whole
 * records, and each failure is reported through the heap's Fail.
 */
#include "pst/ltp/bth.h"

#include <algorithm>
#include <cassert>
#include <functional>
#include <unordered_set>


namespace pst::ltp {
namespace {

// Compares from the last byte down because keys are little-endian, so the most significant byte
// decides first; both spans must have the same size.
bool KeyLess(std::span<const std::byte> a, std::span<const std::byte> b) {
  for (std::size_t i = a.size(); i-- > 0;)
    if (a[i] != b[i]) return a[i] < b[i];
  return false;
}

}  // namespace

std::uint64_t BthKey(std::span<const std::byte> key) {
  std::uint64_t value = 0;
  // Only the first 8 bytes count, so 16-byte keys that differ only in their upper half read as the
  // same number.
  for (std::size_t i = 0; i < key.size() && i < 8; ++i)
    value |= std::uint64_t{std::to_integer<std::uint8_t>(key[i])} << (8 * i);
  return value;
}

Bth::Bth(const HeapNode& heap, Hid header) : heap_(heap) {
  std::span<const std::byte> bytes = heap.Item(header);
  // The size check must come before indexing bytes[0..7] and reading the root at offset 4.
  if (bytes.size() < kBthHeaderSize) Fail("BTHHEADER is too short");
  if (std::to_integer<std::uint8_t>(bytes[0]) != kBthType) Fail("BTHHEADER bType is not 0xB5");
  key_size_ = std::to_integer<std::uint8_t>(bytes[1]);
  entry_size_ = std::to_integer<std::uint8_t>(bytes[2]);
  levels_ = std::to_integer<std::uint8_t>(bytes[3]);
  root_ = heap.Reader(bytes, "BTHHEADER").U32(4);
  if (key_size_ != 2 && key_size_ != 4 && key_size_ != 8 && key_size_ != 16)
    Fail("BTHHEADER cbKey is not 2, 4, 8 or 16");
  if (entry_size_ == 0 || entry_size_ > 32) Fail("BTHHEADER cbEnt is not between 1 and 32");
}

void Bth::Fail(const std::string& what) const { heap_.Fail(what); }

std::span<const std::byte> Bth::Node(Hid hid, std::size_t record_size) const {
  std::span<const std::byte> node = heap_.Item(hid);
  // A partial trailing record would make the subspan reads below overrun the item.
  if (node.size() % record_size != 0) Fail("BTH item size is not a whole number of records");
  return node;
}

std::optional<std::span<const std::byte>> Bth::Find(std::uint64_t key) const {
  assert(key_size_ <= 8);
  // A zero root means an empty tree, so every key is absent.
  if (root_ == 0) return std::nullopt;
  Hid hid = root_;
  for (std::size_t level = levels_; level > 0; --level) {
    std::size_t record = key_size_ + kBthHidSize;
    std::span<const std::byte> node = Node(hid, record);
    std::optional<Hid> next;
    // Keeps the last record whose key is at most the search key: with index keys 0x10, 0x40, 0x90
    // and key 0x50, it descends through the 0x40 record.
    for (std::size_t at = 0; at < node.size() && BthKey(node.subspan(at, key_size_)) <= key; at += record)
      next = heap_.Reader(node, "BTH index item").U32(at + key_size_);
    // A key below the first index key, such as 0x05 in the example above, cannot be in the tree.
    if (!next) return std::nullopt;
    hid = *next;
  }
  std::size_t record = key_size_ + entry_size_;
  std::span<const std::byte> leaf = Node(hid, record);
  // Binary search relies on the leaf records being sorted; with keys 2, 5, 9 and key 9, mid 1 (5)
  // moves low to 2, then mid 2 matches.
  std::size_t low = 0, high = leaf.size() / record;
  while (low < high) {
    std::size_t mid = (low + high) / 2;
    std::uint64_t here = BthKey(leaf.subspan(mid * record, key_size_));
    if (here == key) return leaf.subspan(mid * record + key_size_, entry_size_);
    if (here < key) low = mid + 1;
    else high = mid;
  }
  return std::nullopt;
}

void Bth::ForEach(const std::function<void(std::span<const std::byte>, std::span<const std::byte>)>& visit)
    const {
  if (root_ == 0) return;
  // Remembering every visited HID turns a cyclic or shared reference into an error instead of
  // endless recursion.
  std::unordered_set<Hid> seen;
  std::vector<std::byte> last_key;
  std::function<void(Hid, std::size_t)> walk = [&](Hid hid, std::size_t level) {
    if (!seen.insert(hid).second) Fail("BTH reaches one item twice");
    // Index levels hold a 4-byte HID after each key; only level 0 holds entry data.
    std::size_t record = key_size_ + (level > 0 ? kBthHidSize : entry_size_);
    std::span<const std::byte> node = Node(hid, record);
    for (std::size_t at = 0; at < node.size(); at += record) {
      if (level > 0) {
        walk(heap_.Reader(node, "BTH index item").U32(at + key_size_), level - 1);
        continue;
      }
      std::span<const std::byte> key = node.subspan(at, key_size_);
      // last_key carries across leaves, so keys must rise strictly over the whole tree; a
      // duplicate key also fails.
      if (!last_key.empty() && !KeyLess(last_key, key)) Fail("BTH keys are out of order");
      last_key.assign(key.begin(), key.end());
      visit(key, node.subspan(at + key_size_, entry_size_));
    }
  };
  walk(root_, levels_);
}

Bth::Shape Bth::ReadShape() const {
  Shape shape;
  if (root_ == 0) return shape;
  // With no index levels the root itself is the only leaf; an empty leaf is listed with first key
  // 0.
  if (levels_ == 0) {
    const std::span<const std::byte> leaf = Node(root_, key_size_ + entry_size_);
    shape.leaves.emplace_back(leaf.empty() ? 0 : BthKey(leaf.first(key_size_)), root_);
    return shape;
  }
  std::unordered_set<Hid> seen;
  std::function<void(Hid, std::size_t)> walk = [&](Hid hid, std::size_t level) {
    if (!seen.insert(hid).second) Fail("BTH reaches one item twice");
    // Index items are listed in the order they are visited, parent before children.
    shape.index_items.push_back(hid);
    const std::size_t record = key_size_ + kBthHidSize;
    const std::span<const std::byte> node = Node(hid, record);
    for (std::size_t at = 0; at < node.size(); at += record) {
      const std::uint64_t key = BthKey(node.subspan(at, key_size_));
      const Hid child = heap_.Reader(node, "BTH index item").U32(at + key_size_);
      // Only keys pointing at leaves are checked, each against the previous leaf's first key, so
      // they must rise strictly.
      if (!shape.leaves.empty() && level == 1 && key <= shape.leaves.back().first)
        Fail("BTH keys are out of order");
      if (level > 1)
        walk(child, level - 1);
      else
        shape.leaves.emplace_back(key, child);
    }
  };
  walk(root_, levels_);
  return shape;
}

}  // namespace pst::ltp
