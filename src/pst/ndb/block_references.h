#pragma once

// How often the committed trees refer to each block: from nodes, and from
// the data trees and subnode blocks those lead to.
//
// Invariant: an internal block's own references are counted once, however
// often it is shared, so a shared or looping subtree is walked once.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pst/ndb/database_impl.h"
#include "pst/ndb/problem_list.h"

namespace pst::ndb {

class BlockReferences {
 public:
  // Borrows all three; `blocks` is the BBT's entries sorted by bid.
  BlockReferences(Database::Impl& impl, const std::vector<BlockEntry>& blocks,
                  ProblemList& problems)
      : impl_(impl), blocks_(blocks), problems_(problems) {}

  // Counts the node's data and subnode blocks and what they lead to.
  void CountFrom(const NodeEntry& node);
  std::uint32_t count(Bid bid) const {
    const auto found = counts_.find(bid);
    return found != counts_.end() ? found->second : 0;
  }

 private:
  const BlockEntry* Find(Bid bid) const;
  void Count(Bid bid, const std::string& from);
  void CountChildren(const BlockEntry& block);

  Database::Impl& impl_;
  const std::vector<BlockEntry>& blocks_;
  ProblemList& problems_;
  std::map<Bid, std::uint32_t> counts_;
};

}  // namespace pst::ndb
