/*
 * Collects used extents and, after Sort, marks them region by region into allocation bitmaps
 * through a cursor, next_, that only moves forward. Because of that cursor, regions must be passed
 * to MarkRegion in ascending order for their extents to be marked rather than reported as
 * crossing. ReportUnmarked then reports whatever is left.
 */
#include "pst/ndb/used_extents.h"

#include <algorithm>

#include "pst/ndb/page_trailer.h"

namespace pst::ndb {

void UsedExtents::Add(std::uint64_t ib, std::uint64_t size, std::string what) {
  extents_.push_back({ib, size, std::move(what)});
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> UsedExtents::Spans() const {
  std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
  spans.reserve(extents_.size());
  for (const Extent& extent : extents_) spans.emplace_back(extent.ib, extent.size);
  return spans;
}

void UsedExtents::Sort() {
  std::sort(extents_.begin(), extents_.end(),
            [](const Extent& a, const Extent& b) { return a.ib < b.ib; });
  // Resetting the cursor makes marking start again from the lowest offset.
  next_ = 0;
}

AMapBits UsedExtents::MarkRegion(std::uint64_t region, ProblemList& problems) {
  AMapBits bits{};
  const std::uint64_t start = RegionStart(region);
  // Map pages are marked first, so an extent lying over one is reported as an overlap.
  for (const MapPage& page : MapPagesOf(region))
    Mark(bits, {page.ib, kPageSize, PageTypeName(page.type)}, problems);
  for (; next_ < extents_.size() && extents_[next_].ib < start + kRegionSize; ++next_) {
    const Extent& extent = extents_[next_];
    // An extent that starts before this region, or ends past its end, is reported and left
    // unmarked; the cursor still moves past it.
    if (extent.ib < start || extent.ib + extent.size > start + kRegionSize) {
      problems.Add(extent.what + " crosses an allocation map region");
      continue;
    }
    Mark(bits, extent, problems);
  }
  return bits;
}

void UsedExtents::ReportUnmarked(ProblemList& problems) {
  // Any extent left here starts at or past the end of the last region marked.
  for (; next_ < extents_.size(); ++next_)
    problems.Add(extents_[next_].what + " lies past ROOT ibFileEof");
}

void UsedExtents::Mark(AMapBits& bits, const Extent& extent, ProblemList& problems) {
  const std::size_t first = SlotOf(extent.ib);
  const std::size_t count = SlotsFor(extent.size);
  // Each slot already in use adds one problem, so an extent overlapping three slots adds three, up
  // to ProblemList's cap.
  for (std::size_t slot = first; slot < first + count; ++slot) {
    if (SlotUsed(bits, slot)) problems.Add(extent.what + " overlaps another allocation");
  }
  // The slots are marked even after an overlap, so later extents that collide with them are caught
  // too.
  MarkSlots(bits, first, count, true);
}

}  // namespace pst::ndb
