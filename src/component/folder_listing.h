#pragma once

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
  using Reader = std::vector<pst::Nid> (pst::Store::*)(pst::Nid) const;

  explicit FolderListing(Reader reader) : reader_(reader) {}

  const std::vector<pst::Nid>& Get(const OpenStore& store, pst::Nid folder);
  // The entry at a 1-based position; a refusal naming the position when there is none.
  pst::Nid At(const OpenStore& store, pst::Nid folder, std::int64_t position);

 private:
  Reader reader_;
  std::vector<pst::Nid> entries_;
  std::uint64_t generation_ = 0;
  bool read_ = false;
};

}  // namespace component
