// The free space counted per region: the totals, which regions may take a
// whole block, and the regions ranked by free space.

#include "pst/ndb/free_space_summary.h"

#include <gtest/gtest.h>

#include "pst/ndb/layout.h"

namespace pst::ndb {
namespace {

constexpr std::size_t kBlockSlots = kMaxBlockSize / kBlockAlignment;
constexpr std::size_t kPageSlots = kPageSize / kBlockAlignment;

// A map whose only free slots are `free` slots from `first`.
AMapBits FreeRun(std::size_t first, std::size_t free) {
  AMapBits bits{};
  MarkSlots(bits, 0, kSlotsPerRegion, true);
  MarkSlots(bits, first, free, false);
  return bits;
}

TEST(FreeSpaceSummaryTest, CountsFreeSpaceAndRoomForAWholeBlock) {
  struct Case {
    std::size_t free;
    bool roomy;
  };
  // A block may need a page's worth of slots more to meet its alignment.
  for (const Case& c : {Case{0, false}, Case{kBlockSlots + kPageSlots - 1, false},
                        Case{kBlockSlots + kPageSlots, true}}) {
    SCOPED_TRACE(c.free);
    FreeSpaceSummary summary;
    summary.Reset(3);
    summary.Summarize(0, FreeRun(0, 10));
    summary.Summarize(2, FreeRun(100, c.free));
    EXPECT_EQ(summary.free_slots(2), c.free);
    EXPECT_EQ(summary.longest_run(2), c.free);
    EXPECT_EQ(summary.total_free(), 10 + c.free);
    EXPECT_EQ(summary.roomy().contains(2), c.roomy);
    EXPECT_FALSE(summary.roomy().contains(0));

    // Allocating from a region lowers the total; a longest run measured
    // short drops it from the roomy ones.
    summary.SetFreeSlots(0, 4);
    EXPECT_EQ(summary.total_free(), 4 + c.free);
    summary.SetLongestRun(2, 1);
    EXPECT_TRUE(summary.roomy().empty());
  }
}

TEST(FreeSpaceSummaryTest, StartsAfreshOnReset) {
  FreeSpaceSummary summary;
  summary.Reset(1);
  summary.Summarize(0, AMapBits{});
  summary.Reset(2);
  EXPECT_EQ(summary.total_free(), 0u);
  EXPECT_TRUE(summary.roomy().empty());
  summary.AddRegion();
  summary.Summarize(2, FreeRun(0, 7));
  EXPECT_EQ(summary.total_free(), 7u);
}

TEST(FreeSpaceSummaryTest, RanksRegionsMostFreeFirstWithinTheLimit) {
  FreeSpaceSummary summary;
  summary.Reset(5);
  const std::size_t free[] = {5, 0, 9, 5, 2};
  for (std::uint64_t region = 0; region < 5; ++region)
    summary.Summarize(region, FreeRun(0, free[region]));
  using Ranked = std::vector<std::pair<std::uint64_t, std::size_t>>;
  // Full regions are left out; ties go to the later region.
  EXPECT_EQ(summary.RegionsByFreeSpace(10), (Ranked{{2, 9}, {3, 5}, {0, 5}, {4, 2}}));
  EXPECT_EQ(summary.RegionsByFreeSpace(2), (Ranked{{2, 9}, {3, 5}}));
}

}  // namespace
}  // namespace pst::ndb
