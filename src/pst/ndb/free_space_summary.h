#pragma once

// How much space each region of a file has free, kept beside the allocator's
// maps so that a search for space skips regions that cannot hold it without
// reading their map pages.
//
// Invariant: total_free() is the sum of the regions' free slots, and
// roomy() holds exactly the regions whose longest run may take a whole block.

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "pst/ndb/amap_page.h"

namespace pst::ndb {

class FreeSpaceSummary {
 public:
  // `count` regions, each counted full until summarized.
  void Reset(std::uint64_t count);
  // One more region, counted full until summarized.
  void AddRegion();
  // Counts a region's free slots and longest free run from its map.
  void Summarize(std::uint64_t region, const AMapBits& bits);
  void SetFreeSlots(std::uint64_t region, std::size_t free);
  // Never below the true longest free run: allocations leave it high until a
  // search in the region fails and measures it again.
  void SetLongestRun(std::uint64_t region, std::size_t longest);

  std::size_t free_slots(std::uint64_t region) const { return free_slots_[region]; }
  std::size_t longest_run(std::uint64_t region) const { return longest_run_[region]; }
  // Regions that may take a whole block.
  const std::set<std::uint64_t>& roomy() const { return roomy_; }
  std::uint64_t total_free() const { return total_free_; }
  // Regions with free space and their free 64-byte slots, most free first.
  std::vector<std::pair<std::uint64_t, std::size_t>> RegionsByFreeSpace(std::size_t limit) const;

 private:
  std::vector<std::uint16_t> free_slots_;   // per region
  std::vector<std::uint16_t> longest_run_;  // per region
  std::set<std::uint64_t> roomy_;
  std::uint64_t total_free_ = 0;
};

}  // namespace pst::ndb
