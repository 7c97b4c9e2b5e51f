// The maps held for the allocator: a change stays held while clean maps are
// let go for memory, and reaches the disk when the changed maps are written.

#include "pst/ndb/amap_cache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "support/test_paths.h"

namespace pst::ndb {
namespace {

// More regions than are held clean, so reading them all lets some go.
constexpr std::uint64_t kRegions = 300;
constexpr std::size_t kPageSlots = kPageSize / kBlockAlignment;

TEST(AMapCacheTest, KeepsAChangeThroughEvictionUntilWritten) {
  struct Case {
    const char* name;
    std::function<void(AMapCache&)> change;
    std::size_t slot;  // in region 0
    bool used;
  };
  // Region 0 starts with its AMap and PMap pages; the rest is free.
  const std::vector<Case> cases = {
      {"taken", [](AMapCache& maps) { EXPECT_EQ(maps.Take(0, 4, 8, 3), 2 * kPageSlots); },
       2 * kPageSlots + 3, true},
      {"marked used", [](AMapCache& maps) { maps.Mark(0, 100, 3, true); }, 102, true},
      {"marked free", [](AMapCache& maps) { maps.Mark(0, kPageSlots, 1, false); }, kPageSlots,
       false},
      {"map pages kept",
       [](AMapCache& maps) {
         maps.Mark(0, 0, 2 * kPageSlots, false);
         maps.KeepMapPages(0);
       },
       kPageSlots, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TempDir dir;
    auto file = File::Create(dir.path() / "maps.bin");
    {
      AMapCache fresh(*file, kUnicodeLayout);
      fresh.StartAllFresh(kRegions);
      fresh.WriteChanged();
    }
    AMapCache maps(*file, kUnicodeLayout);
    c.change(maps);
    for (std::uint64_t region = 1; region < kRegions; ++region) maps.Bits(region);
    EXPECT_EQ(SlotUsed(maps.Bits(0), c.slot), c.used);
    const bool map_page = c.slot < 2 * kPageSlots;
    EXPECT_EQ(SlotUsed(maps.ReadPage(0), c.slot), map_page);  // not written yet

    maps.WriteChanged();
    EXPECT_EQ(SlotUsed(maps.ReadPage(0), c.slot), c.used);
  }
}

}  // namespace
}  // namespace pst::ndb
