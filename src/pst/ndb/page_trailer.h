#pragma once

// PAGETRAILER, [MS-PST] 2.2.2.7.1. The last 16 (Unicode) / 12 (ANSI) bytes of
// every 512-byte page.
//   Unicode: 496 ptype u8 | 497 ptypeRepeat u8 | 498 wSig u16 | 500 dwCRC u32 | 504 bid u64
//   ANSI:    500 ptype u8 | 501 ptypeRepeat u8 | 502 wSig u16 | 504 bid u32   | 508 dwCRC u32
// dwCRC covers the page's bytes before the trailer. Allocation map pages have
// wSig 0 and their own offset as bid.

#include <cstdint>
#include <span>

#include "pst/ndb/layout.h"

namespace pst::ndb {

enum class PageType : std::uint8_t {
  kBlockBTree = 0x80,     // ptypeBBT
  kNodeBTree = 0x81,      // ptypeNBT
  kFreeMap = 0x82,        // ptypeFMap
  kPageMap = 0x83,        // ptypePMap
  kAllocationMap = 0x84,  // ptypeAMap
  kFreePageMap = 0x85,    // ptypeFPMap
  kDensityList = 0x86,    // ptypeDL
};

const char* PageTypeName(PageType type);

// Checks type, CRC and signature of the page read from `ib`; throws kCorrupt.
// Returns the page's bid. Requires: page.size() == kPageSize.
std::uint64_t CheckPage(const Layout& layout, std::span<const std::byte> page, PageType expected,
                        std::uint64_t ib);

// Fills in the trailer of a page whose data part is complete.
void SealPage(const Layout& layout, std::span<std::byte> page, PageType type, std::uint64_t bid,
              std::uint64_t ib);

}  // namespace pst::ndb
