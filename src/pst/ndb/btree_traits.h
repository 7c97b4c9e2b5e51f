#pragma once

// What the B-tree code needs to know of each tree's entries, and the key
// searches its reads and edits share.

#include <algorithm>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/btree_page.h"

namespace pst::ndb {

template <class Entry>
struct BTreeTraits;

template <>
struct BTreeTraits<NodeEntry> {
  static constexpr PageType kType = PageType::kNodeBTree;
  static std::uint64_t Key(const NodeEntry& entry) { return entry.nid; }
  static std::vector<NodeEntry>& Leaves(BTreePage& page) { return page.nodes; }
  static const std::vector<NodeEntry>& Leaves(const BTreePage& page) { return page.nodes; }
};

template <>
struct BTreeTraits<BlockEntry> {
  static constexpr PageType kType = PageType::kBlockBTree;
  static std::uint64_t Key(const BlockEntry& entry) { return entry.bid; }
  static std::vector<BlockEntry>& Leaves(BTreePage& page) { return page.blocks; }
  static const std::vector<BlockEntry>& Leaves(const BTreePage& page) { return page.blocks; }
};

[[noreturn]] inline void ThrowBadLevel(PageType type, const BlockRef& ref) {
  throw Error(ErrorKind::kCorrupt,
              std::string(PageTypeName(type)) + " cLevel does not descend by one (a loop?)",
              At{.offset = ref.ib, .bid = ref.bid});
}

// Index of the child whose subtree holds `key`: the last with btkey <= key.
// Returns children.size() when every btkey is greater.
inline std::size_t ChildFor(const std::vector<BTreeChild>& children, std::uint64_t key) {
  auto after = std::upper_bound(children.begin(), children.end(), key,
                                [](std::uint64_t k, const BTreeChild& c) { return k < c.key; });
  if (after == children.begin()) return children.size();
  return static_cast<std::size_t>(after - children.begin()) - 1;
}

// The first leaf entry whose key is not below `key`.
template <class Leaves>
auto LeafPosition(Leaves& leaves, std::uint64_t key) {
  using Entry = typename std::remove_cvref_t<Leaves>::value_type;
  return std::lower_bound(leaves.begin(), leaves.end(), key, [](const Entry& e, std::uint64_t k) {
    return BTreeTraits<Entry>::Key(e) < k;
  });
}

}  // namespace pst::ndb
