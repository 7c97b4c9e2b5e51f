#pragma once

// DLISTPAGE, [MS-PST] 2.2.2.7.4: at 0x4200, the AMap regions with the most
// free space, most free first.
//   0 bFlags u8 | 1 cEntDList u8 | 2 wPadding u16 | 4 ulCurrentPage u32
//   | 8 rgDListPageEnt[cEntDList] u32 | ... | PAGETRAILER
//   DLISTPAGEENT: dwPageNum (low 20 bits, the region) | dwFreeSlots (high 12 bits)

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "pst/ndb/layout.h"

namespace pst::ndb {

struct DensityList {
  std::uint8_t flags = 0;
  std::uint32_t current_region = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries;  // region, free slots
};

std::size_t MaxDensityListEntries(const Layout& layout);

DensityList ParseDensityList(const Layout& layout, std::span<const std::byte> page);
std::array<std::byte, kPageSize> SerializeDensityList(const Layout& layout, const DensityList& list,
                                                      std::uint64_t bid);

}  // namespace pst::ndb
