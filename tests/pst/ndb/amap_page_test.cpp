// The bit arithmetic of AMap pages and the fixed map pages of each region.

#include "pst/ndb/amap_page.h"

#include <gtest/gtest.h>

#include "pst/error.h"
#include "pst/ndb/density_list.h"

namespace pst::ndb {
namespace {

// Slots 0 to 7, 20 to 22 and 100 onward are used, which leaves two free runs: 8 to 19 (12 slots)
// and 23 to 99 (77 slots). That makes 89 free in all, and 77 is the longest run.
TEST(AMapBits, CountsAndFindsFreeRuns) {
  AMapBits bits{};
  MarkSlots(bits, 0, 8, true);  // the AMap page itself
  MarkSlots(bits, 20, 3, true);
  MarkSlots(bits, 100, kSlotsPerRegion - 100, true);
  EXPECT_EQ(FreeSlots(bits), 100u - 8 - 3);
  EXPECT_EQ(LongestFreeRun(bits), 100u - 23);
  EXPECT_TRUE(SlotUsed(bits, 21));
  EXPECT_FALSE(SlotUsed(bits, 23));

  struct Row {
    const char* name;
    std::size_t count, alignment, from, expected;
  };
  // FindFreeRun returns kSlotsPerRegion when no run fits. For "page aligned", the first start from
  // 9 that is divisible by 8 is 16, but 16 to 23 hits 20 to 22, so the answer is 24. "None left"
  // asks for 78 slots, one more than the longest run.
  constexpr Row kRows[] = {
      {"first fit", 5, 1, 0, 8},
      {"skips a run too short", 13, 1, 0, 23},
      {"page aligned", 8, 8, 9, 24},
      {"from a hint", 2, 1, 30, 30},
      {"none left", 78, 1, 0, kSlotsPerRegion},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FindFreeRun(bits, row.count, row.alignment, row.from), row.expected);
  }
  // Freeing 20 to 22 merges the two free runs into 8 to 99, which is 92 slots.
  MarkSlots(bits, 20, 3, false);
  EXPECT_EQ(LongestFreeRun(bits), 92u);
}

TEST(AMapBits, MarksExactlyTheRunAtAnyOffset) {
  struct Row {
    const char* name;
    std::size_t first, count;
  };
  constexpr Row kRows[] = {
      {"inside one byte", 3, 4}, {"ends on a byte edge", 5, 11}, {"starts on a byte edge", 8, 5},
      {"whole bytes", 16, 128},  {"ragged both ends", 13, 130},  {"one slot", 7, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    for (const bool used : {true, false}) {
      AMapBits bits{};
      // Every slot starts with the opposite value, so the check shows MarkSlots changes the run
      // and nothing on either side. Checking 160 slots reaches past the end of every row; the
      // furthest end is 144.
      bits.fill(used ? 0x00 : 0xFF);
      MarkSlots(bits, row.first, row.count, used);
      for (std::size_t slot = 0; slot < 160; ++slot) {
        const bool inside = slot >= row.first && slot < row.first + row.count;
        ASSERT_EQ(SlotUsed(bits, slot), inside ? used : !used) << "slot " << slot;
      }
    }
  }
}

TEST(MapPages, SitWhereTheFormatPutsThem) {
  struct Row {
    std::uint64_t region;
    std::vector<PageType> types;
  };
  // [MS-PST] 2.2.2.7.2-2.2.2.7.6: PMap every 8 regions, FMap from region 128
  // every 496, FPMap from region 8192 every 3968.
  const Row rows[] = {
      {0, {PageType::kAllocationMap, PageType::kPageMap}},
      {1, {PageType::kAllocationMap}},
      {128, {PageType::kAllocationMap, PageType::kPageMap, PageType::kFreeMap}},
      {624, {PageType::kAllocationMap, PageType::kPageMap, PageType::kFreeMap}},
      {8192, {PageType::kAllocationMap, PageType::kPageMap, PageType::kFreePageMap}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.region);
    std::vector<PageType> types;
    // Every map page must be page aligned and start less than 0x800 bytes past the start of its
    // region.
    for (const MapPage& page : MapPagesOf(row.region)) {
      types.push_back(page.type);
      EXPECT_EQ(page.ib % kPageSize, 0u);
      EXPECT_LT(page.ib - RegionStart(row.region), 0x800u);
    }
    EXPECT_EQ(types, row.types);
  }
  // Region 1 begins one region, 253952 bytes, after region 0, which starts at 0x4400.
  EXPECT_EQ(RegionStart(1), 0x4400u + 253952u);
}

TEST(AMapPage, RoundTripsInBothFormats) {
  AMapBits bits{};
  MarkSlots(bits, 0, 16, true);
  MarkSlots(bits, 1000, 5, true);
  for (const Layout* layout : {&kUnicodeLayout, &kAnsiLayout}) {
    // The page records where it sits, so parsing region 3's page as region 4's must throw.
    const auto page = SerializeAMapPage(*layout, bits, RegionStart(3));
    EXPECT_EQ(ParseAMapPage(*layout, page, RegionStart(3)), bits);
    EXPECT_THROW(ParseAMapPage(*layout, page, RegionStart(4)), Error) << "wrong place";
  }
}

TEST(DensityList, RoundTripsInBothFormats) {
  DensityList list;
  list.current_region = 7;
  list.entries = {{7, 3000}, {2, 100}, {0, 1}};
  for (const Layout* layout : {&kUnicodeLayout, &kAnsiLayout}) {
    // The entries must come back exactly as given, order included.
    const DensityList read = ParseDensityList(*layout, SerializeDensityList(*layout, list, 0x99));
    EXPECT_EQ(read.current_region, 7u);
    EXPECT_EQ(read.entries, list.entries);
  }
}

}  // namespace
}  // namespace pst::ndb
