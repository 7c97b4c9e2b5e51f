#pragma once

// Where the committed trees' pages and blocks lie, and the allocation map
// each region should have for them.
//
// Invariant: once sorted, the extents are marked in offset order, each once,
// in the region they start before the end of; a slot taken twice and an
// extent crossing its region's bounds are reported, not marked twice.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "pst/ndb/amap_page.h"
#include "pst/ndb/problem_list.h"

namespace pst::ndb {

class UsedExtents {
 public:
  // `what` names the extent in problems.
  void Add(std::uint64_t ib, std::uint64_t size, std::string what);
  // Offset and size of every extent, in the order added.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Spans() const;

  // Orders the extents by offset and starts marking from the first.
  void Sort();
  // Offset of the first extent not yet marked; ~0 once every one is.
  std::uint64_t next() const {
    return next_ < extents_.size() ? extents_[next_].ib : ~std::uint64_t{0};
  }
  // The slots of `region` that its map pages and the unmarked extents
  // starting before its end take.
  AMapBits MarkRegion(std::uint64_t region, ProblemList& problems);
  // Reports every extent not yet marked as lying past the last region.
  void ReportUnmarked(ProblemList& problems);

 private:
  struct Extent {
    std::uint64_t ib;
    std::uint64_t size;
    std::string what;
  };

  static void Mark(AMapBits& bits, const Extent& extent, ProblemList& problems);

  std::vector<Extent> extents_;
  std::size_t next_ = 0;  // the first extent not yet marked
};

}  // namespace pst::ndb
