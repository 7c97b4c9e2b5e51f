/*
 * Caches a folder's message list, keyed by the store's write generation, so repeated lookups by
 * position read the list from the store only once per generation.
 */
#include "component/folder_listing.h"

#include <string>

#include "com/text.h"
#include "component/component_errors.h"

namespace component {

const std::vector<pst::Nid>& FolderListing::Get(const OpenStore& store, pst::Nid folder) {
  // The cache does not record which folder it holds, so one listing serves one folder.
  if (!Current(store)) {
    entries_ = store.store->Messages(folder);
    generation_ = store.generation;
    read_ = true;
  }
  return entries_;
}

std::size_t FolderListing::Count(const OpenStore& store, pst::Nid folder) const {
  if (Current(store)) return entries_.size();
  // When the cache is not current, the count comes from the store without reading or caching the
  // entries.
  return store.store->MessageCount(folder);
}

pst::Nid EntryAt(const std::vector<pst::Nid>& entries, std::int64_t position) {
  // Example: position 4 of three entries is refused as "There is nothing at position 4 of 3.".
  if (position < 1 || position > static_cast<std::int64_t>(entries.size()))
    throw Refusal(kStatusNotFound, u"There is nothing at position " +
                                       com::FromUtf8(std::to_string(position)) + u" of " +
                                       com::FromUtf8(std::to_string(entries.size())) + u".");
  return entries[static_cast<std::size_t>(position - 1)];
}

pst::Nid FolderListing::At(const OpenStore& store, pst::Nid folder, std::int64_t position) {
  return EntryAt(Get(store, folder), position);
}

}  // namespace component
