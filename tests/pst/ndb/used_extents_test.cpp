// The allocation map each region should have for the pages and blocks found:
// what is marked, and the overlaps, region crossings and extents past the end
// reported on the way.

#include "pst/ndb/used_extents.h"

#include <gtest/gtest.h>

#include "pst/ndb/layout.h"

namespace pst::ndb {
namespace {

constexpr std::uint64_t kRegion0 = kFirstAMapOffset;
constexpr std::uint64_t kRegion1 = kFirstAMapOffset + kRegionSize;
// Region 0 starts with its AMap and PMap pages; region 1 with its AMap page.
constexpr std::uint64_t kFree0 = kRegion0 + 2 * kPageSize;
constexpr std::uint64_t kFree1 = kRegion1 + kPageSize;

struct Extent {
  std::uint64_t ib;
  std::uint64_t size;
  const char* what;
};

struct Case {
  const char* name;
  std::vector<Extent> extents;
  std::uint64_t regions;  // marked before the rest is reported
  std::vector<std::string> problems;
  std::size_t used_slots;  // in the regions marked, map pages included
};

std::size_t UsedSlots(const AMapBits& bits) { return kSlotsPerRegion - FreeSlots(bits); }

TEST(UsedExtentsTest, MarksEachRegionAndReportsWhatDoesNotFit) {
  const std::vector<Case> cases = {
      {"apart, added out of order",
       {{kFree1, 64, "block b"}, {kFree0 + kPageSize, 100, "block a"}, {kFree0, kPageSize, "page"}},
       2,
       {},
       8 + 8 + 8 + 2 + 8 + 1},
      {"overlapping by one slot",
       {{kFree0, 128, "block a"}, {kFree0 + 64, 64, "block b"}},
       1,
       {"block b overlaps another allocation"},
       8 + 8 + 2},
      {"on a map page",
       {{kRegion0 + 0x200, 64, "block a"}},
       1,
       {"block a overlaps another allocation"},
       8 + 8},
      {"across a region's end",
       {{kRegion1 - 64, 128, "block a"}},
       2,
       {"block a crosses an allocation map region"},
       8 + 8 + 8},
      {"before the first region",
       {{0x200, 64, "block a"}},
       1,
       {"block a crosses an allocation map region"},
       8 + 8},
      {"past the regions marked",
       {{kFree0, 64, "block a"}, {kFree1, 64, "block b"}, {kFree1 + 64, 64, "block c"}},
       1,
       {"block b lies past ROOT ibFileEof", "block c lies past ROOT ibFileEof"},
       8 + 8 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UsedExtents extents;
    for (const Extent& extent : c.extents) extents.Add(extent.ib, extent.size, extent.what);
    extents.Sort();
    ProblemList problems;
    std::size_t used = 0;
    for (std::uint64_t region = 0; region < c.regions; ++region) {
      used += UsedSlots(extents.MarkRegion(region, problems));
      EXPECT_GE(extents.next(), RegionStart(region + 1));
    }
    extents.ReportUnmarked(problems);
    EXPECT_EQ(extents.next(), ~std::uint64_t{0});
    EXPECT_EQ(problems.Take(), c.problems);
    EXPECT_EQ(used, c.used_slots);
  }
}

}  // namespace
}  // namespace pst::ndb
