/*
 * Keeps per-region figures from the allocator's maps: free 64-byte slots, longest free run, a
 * running total, and the set of regions whose run reaches kRoomySlots. Summarize recomputes both
 * figures for one region from its bits. The setters change one figure each and keep the total and
 * the roomy set consistent. Reset or AddRegion must size the vectors before any region index is
 * used.
 */
#include "pst/ndb/free_space_summary.h"

#include <algorithm>

#include "pst/ndb/layout.h"

namespace pst::ndb {
namespace {

constexpr std::size_t kRoomySlots = kMaxBlockSize / kBlockAlignment + kPageSize / kBlockAlignment;

}  // namespace

void FreeSpaceSummary::Reset(std::uint64_t count) {
  free_slots_.assign(count, 0);
  longest_run_.assign(count, 0);
  roomy_.clear();
  total_free_ = 0;
}

void FreeSpaceSummary::AddRegion() {
  free_slots_.push_back(0);
  longest_run_.push_back(0);
}

void FreeSpaceSummary::Summarize(std::uint64_t region, const AMapBits& bits) {
  SetFreeSlots(region, FreeSlots(bits));
  SetLongestRun(region, LongestFreeRun(bits));
}

void FreeSpaceSummary::SetFreeSlots(std::uint64_t region, std::size_t free) {
  // Adjusted by the difference: a region going from 10 free slots to 4 lowers the total by 6.
  total_free_ = total_free_ - free_slots_[region] + free;
  free_slots_[region] = static_cast<std::uint16_t>(free);
}

void FreeSpaceSummary::SetLongestRun(std::uint64_t region, std::size_t longest) {
  longest_run_[region] = static_cast<std::uint16_t>(longest);
  if (longest >= kRoomySlots) {
    roomy_.insert(region);
  } else {
    roomy_.erase(region);
  }
}

std::vector<std::pair<std::uint64_t, std::size_t>> FreeSpaceSummary::RegionsByFreeSpace(
    std::size_t limit) const {
  // Ranked here, once a commit, rather than kept in order on every allocation.
  std::vector<std::pair<std::uint64_t, std::size_t>> regions;  // region, free slots
  // Regions with no free slots are left out, so fewer than `limit` may be returned.
  for (std::uint64_t region = 0; region < free_slots_.size(); ++region)
    if (free_slots_[region] > 0) regions.emplace_back(region, free_slots_[region]);
  // Ties in free slots go to the higher region index: (3,5), (7,5), (2,9) rank as (2,9), (7,5),
  // (3,5).
  const auto more_free = [](const auto& a, const auto& b) {
    return std::pair(a.second, a.first) > std::pair(b.second, b.first);
  };
  if (regions.size() > limit) {
    // nth_element moves the top `limit` to the front unordered, so only those few are then sorted.
    std::nth_element(regions.begin(), regions.begin() + static_cast<std::ptrdiff_t>(limit),
                     regions.end(), more_free);
    regions.resize(limit);
  }
  std::sort(regions.begin(), regions.end(), more_free);
  return regions;
}

}  // namespace pst::ndb
