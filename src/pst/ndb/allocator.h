#pragma once

// Space in the file: allocation through the AMap pages, growth region by
// region, and reuse of freed space.
//
// Invariant: space freed since the last commit is still referenced by the
// committed state on disk, so it is handed out again only after ReleaseFreed,
// which the Database calls once the new header is written.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/amap_cache.h"
#include "pst/ndb/amap_page.h"
#include "pst/ndb/file.h"
#include "pst/ndb/free_space_summary.h"
#include "pst/ndb/layout.h"
#include "pst/ndb/root.h"

namespace pst::ndb {

class Allocator {
 public:
  // Borrows the file, which must outlive it.
  Allocator(File& file, const Layout& layout);

  // A new file: the first region and its map pages.
  void StartNew();
  // An existing file with valid maps: reads its AMap pages. A damaged map
  // is trusted for nothing: its region's space is never reused.
  void Load(const Root& root);
  // An existing file whose maps are not valid: new maps from the space the
  // trees use (`used`: offset and size of every page and block).
  void Rebuild(const Root& root, const std::vector<std::pair<std::uint64_t, std::uint64_t>>& used);

  // `size` bytes at a multiple of `alignment` (64 or 512). Throws kLimit when
  // an ANSI file would grow past its limit.
  std::uint64_t Allocate(std::size_t size, std::size_t alignment);
  // That limit's error, once an allocation met it.
  const std::optional<Error>& size_limit() const { return size_limit_; }
  void Free(std::uint64_t ib, std::size_t size);
  void ReleaseFreed();
  bool has_pending_frees() const { return !pending_.empty(); }

  // Writes changed AMap pages and the fixed pages of new regions, in place.
  void WriteMaps();

  std::uint64_t file_end() const { return RegionStart(region_count_); }
  std::uint64_t last_amap() const { return RegionStart(region_count_ - 1); }
  std::uint64_t free_bytes() const { return summary_.total_free() * kBlockAlignment; }
  std::uint64_t current_region() const { return current_; }
  // Regions with free space and their free 64-byte slots, most free first.
  std::vector<std::pair<std::uint64_t, std::size_t>> RegionsByFreeSpace(std::size_t limit) const {
    return summary_.RegionsByFreeSpace(limit);
  }

 private:
  void Reset(const Root& root);
  // Throws kCorrupt unless [ib, ib + size) lies inside one region of the file.
  void RequireWithinRegion(std::uint64_t ib, std::size_t size) const;
  std::uint64_t TryRegion(std::uint64_t region, std::size_t slots, std::size_t align,
                          std::size_t from);
  void Grow();

  File& file_;
  const Layout& layout_;
  std::uint64_t region_count_ = 0;
  AMapCache maps_;
  FreeSpaceSummary summary_;
  std::uint64_t current_ = 0;
  std::size_t hint_ = 0;  // where the last allocation in current_ ended
  std::vector<std::pair<std::uint64_t, std::size_t>> pending_;  // freed since the last commit
  std::optional<Error> size_limit_;
};

}  // namespace pst::ndb
