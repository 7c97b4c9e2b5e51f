/*
 * Counts references to blocks by walking from each node's data and subnode bids down through
 * XBlocks and subnode blocks, looking up each bid in the sorted BBT entries. Missing blocks and
 * read errors go into the problem list rather than being thrown. An internal block's children are
 * read only the first time that block is counted.
 */
#include "pst/ndb/block_references.h"

#include <algorithm>

#include "pst/ndb/subnode_block.h"
#include "pst/ndb/xblock.h"

namespace pst::ndb {

void BlockReferences::CountFrom(const NodeEntry& node) {
  const std::string from = "node " + Hex(node.nid);
  Count(node.data_bid, from);
  Count(node.subnode_bid, from);
}

const BlockEntry* BlockReferences::Find(Bid bid) const {
  auto found = std::lower_bound(blocks_.begin(), blocks_.end(), Normalize(bid),
                                [](const BlockEntry& b, Bid key) { return b.bid < key; });
  return found != blocks_.end() && found->bid == Normalize(bid) ? &*found : nullptr;
}

void BlockReferences::Count(Bid bid, const std::string& from) {
  // A zero bid means no block.
  if (bid == 0) return;
  const BlockEntry* block = Find(bid);
  if (block == nullptr) {
    problems_.Add(from + " refers to block " + Hex(bid) + ", which the BBT lacks");
    return;
  }
  // Only the first reference to an internal block walks its children; a later one only raises the
  // count, which also ends loops.
  if (++counts_[block->bid] > 1 || !IsInternal(block->bid)) return;
  try {
    CountChildren(*block);
  } catch (const Error& error) {
    problems_.Add(error.what());
  }
}

void BlockReferences::CountChildren(const BlockEntry& block) {
  const auto data = impl_.ReadStoredBlock(block);
  const std::string self = "block " + Hex(block.bid);
  // The type byte selects a data-tree XBlock; any other internal block is parsed as a subnode
  // block.
  if (!data.empty() && std::to_integer<std::uint8_t>(data[0]) == kDataTreeBlockType) {
    for (Bid child : ParseXBlock(impl_.layout, data, block.bid).children) Count(child, self);
    return;
  }
  const SubnodeBlock subnodes = ParseSubnodeBlock(impl_.layout, data, block.bid);
  for (const SubnodeEntry& entry : subnodes.entries) {
    Count(entry.data_bid, self);
    Count(entry.subnode_bid, self);
  }
  for (const SubnodeChild& child : subnodes.children) Count(child.bid, self);
}

}  // namespace pst::ndb
