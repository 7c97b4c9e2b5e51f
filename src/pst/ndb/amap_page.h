#pragma once

// AMAPPAGE, [MS-PST] 2.2.2.7.2, and the fixed pages around it. Each region of
// 253,952 bytes from 0x4400 starts with its AMap page:
//   Unicode: 0 rgbAMapBits[496] | 496 PAGETRAILER
//   ANSI:    0 dwPadding u32 | 4 rgbAMapBits[496] | 500 PAGETRAILER
// Bit 7 of byte 0 stands for the region's first 64 bytes. PMap (every 8th
// region, +0x200), FMap (region 128 and every 496th after, +0x400) and FPMap
// (region 8192 and every 3968th after, +0x600) are deprecated: written filled
// with 0xFF as Outlook does, never read.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/layout.h"
#include "pst/ndb/page_trailer.h"

namespace pst::ndb {

using AMapBits = std::array<std::uint8_t, kAMapBytes>;
constexpr std::size_t kSlotsPerRegion = kAMapBytes * 8;

constexpr std::uint64_t RegionStart(std::uint64_t region) {
  return kFirstAMapOffset + region * kRegionSize;
}
// The region holding the byte at `ib`, and that byte's slot in its map.
constexpr std::uint64_t RegionOf(std::uint64_t ib) { return (ib - kFirstAMapOffset) / kRegionSize; }
constexpr std::size_t SlotOf(std::uint64_t ib) {
  return static_cast<std::size_t>((ib - kFirstAMapOffset) % kRegionSize / kBlockAlignment);
}
// The slots `size` bytes take.
constexpr std::size_t SlotsFor(std::uint64_t size) {
  return static_cast<std::size_t>(AlignUp(size, kBlockAlignment) / kBlockAlignment);
}

struct MapPage {
  PageType type;
  std::uint64_t ib;
};

// The map pages (AMap first) that sit at the start of a region.
std::vector<MapPage> MapPagesOf(std::uint64_t region);

// Reads the bits of the AMap page at `ib`, checking its trailer.
AMapBits ParseAMapPage(const Layout& layout, std::span<const std::byte> page, std::uint64_t ib);
std::array<std::byte, kPageSize> SerializeAMapPage(const Layout& layout, const AMapBits& bits,
                                                   std::uint64_t ib);
// A deprecated map page (PMap, FMap, FPMap): every byte 0xFF.
std::array<std::byte, kPageSize> SerializeFilledMapPage(const Layout& layout, PageType type,
                                                        std::uint64_t ib);

bool SlotUsed(const AMapBits& bits, std::size_t slot);
void MarkSlots(AMapBits& bits, std::size_t first, std::size_t count, bool used);
std::size_t FreeSlots(const AMapBits& bits);
std::size_t LongestFreeRun(const AMapBits& bits);
// First run of `count` free slots at or after `from`, starting at a multiple
// of `alignment` slots; kSlotsPerRegion when there is none.
std::size_t FindFreeRun(const AMapBits& bits, std::size_t count, std::size_t alignment,
                        std::size_t from = 0);

}  // namespace pst::ndb
