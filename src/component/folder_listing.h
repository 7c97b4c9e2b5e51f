#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "component/open_store.h"

namespace component {

// The entry at a 1-based position of a listing; a refusal naming the position
// when there is none.
pst::Nid EntryAt(const std::vector<pst::Nid>& entries, std::int64_t position);

// A folder's messages, read once and again only after the store
// was written: a walk by position asks for every entry in turn.
class FolderListing {
 public:
  const std::vector<pst::Nid>& Get(const OpenStore& store, pst::Nid folder);
  // How many entries Get would give; when they are not read yet, counted from
  // the size of the folder's table, whose rows are not read.
  std::size_t Count(const OpenStore& store, pst::Nid folder) const;
  // The entry at a 1-based position; a refusal naming the position when there is none.
  pst::Nid At(const OpenStore& store, pst::Nid folder, std::int64_t position);

 private:
  bool Current(const OpenStore& store) const { return read_ && generation_ == store.generation; }

  std::vector<pst::Nid> entries_;
  std::uint64_t generation_ = 0;
  bool read_ = false;
};

}  // namespace component
