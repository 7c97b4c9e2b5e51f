#pragma once

// The AMap pages of a file's regions, held as bits while the allocator works
// on them: read when first needed, written back in place once changed.
//
// Invariant: a region whose bits differ from its map page on disk stays held
// until written; only regions that match their page are let go.

#include <cstddef>
#include <cstdint>
#include <map>

#include "pst/ndb/amap_page.h"
#include "pst/ndb/file.h"
#include "pst/ndb/layout.h"

namespace pst::ndb {

class AMapCache {
 public:
  // Borrows the file and the layout, which must outlive it.
  AMapCache(File& file, const Layout& layout);

  // A region's map page as it stands on disk, without holding it. Throws
  // for a damaged page.
  AMapBits ReadPage(std::uint64_t region) const;
  // A region's bits as they stand, read from its page unless held.
  const AMapBits& Bits(std::uint64_t region) { return Load(region).bits; }

  // Marks `count` slots from `slot` used or free.
  void Mark(std::uint64_t region, std::size_t slot, std::size_t count, bool used);
  // Marks the region's own map pages used, whatever was freed over them.
  void KeepMapPages(std::uint64_t region);
  // Marks used the first run of `count` free slots at or after `from`, at a
  // multiple of `alignment` slots, and returns where it starts;
  // kSlotsPerRegion, changing nothing, when there is none.
  std::size_t Take(std::uint64_t region, std::size_t count, std::size_t alignment,
                   std::size_t from);

  // A region new to the file: free but for its map pages, whose fixed pages
  // are written with its map.
  const AMapBits& StartFresh(std::uint64_t region);
  // Regions [0, count) of a file whose maps are not valid, as StartFresh
  // leaves them: all are rewritten.
  void StartAllFresh(std::uint64_t count);
  // Writes a new region's maps now rather than at the next WriteChanged.
  void WriteIfFresh(std::uint64_t region);
  // Writes every changed map page in place.
  void WriteChanged();

 private:
  struct Region {
    AMapBits bits{};
    bool dirty = false;
    bool fresh = false;  // its PMap/FMap/FPMap pages still need writing
  };

  Region& Load(std::uint64_t region);
  void EvictClean();
  void Write(std::uint64_t region, Region& state);

  File& file_;
  const Layout& layout_;
  std::map<std::uint64_t, Region> loaded_;
};

}  // namespace pst::ndb
