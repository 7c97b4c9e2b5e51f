#pragma once

// BTPAGE, [MS-PST] 2.2.2.7.7.1: one 512-byte page of the node or block B-tree.
//   Unicode: 0 rgentries[488] | 488 cEnt u8 | 489 cEntMax u8 | 490 cbEnt u8
//            | 491 cLevel u8 | 492 dwPadding u32 | 496 PAGETRAILER
//   ANSI:    0 rgentries[496] | 496 cEnt | 497 cEntMax | 498 cbEnt | 499 cLevel
//            | 500 PAGETRAILER
// Entries by level and tree (Unicode / ANSI sizes):
//   BTENTRY  (cLevel > 0): btkey 8/4 | BREF 16/8                         = 24/12
//   NBTENTRY (NBT leaf):   nid 8/4 | bidData 8/4 | bidSub 8/4 | nidParent 4
//                          | dwPadding 4 (Unicode)                       = 32/16
//   BBTENTRY (BBT leaf):   BREF 16/8 | cb u16 | cRef u16 | dwPadding 4 (Unicode) = 24/12

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/layout.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/page_trailer.h"
#include "pst/ndb/root.h"

namespace pst::ndb {

// Deeper trees than this do not fit any file this format can address.
constexpr std::uint8_t kMaxBTreeLevel = 8;

struct BTreeChild {       // BTENTRY
  std::uint64_t key = 0;  // btkey: the lowest key below this child
  BlockRef ref;
};

struct BlockEntry {  // BBTENTRY
  Bid bid = 0;
  std::uint64_t ib = 0;
  std::uint16_t size = 0;       // cb: data bytes, trailer excluded
  std::uint16_t ref_count = 0;  // cRef
};

struct BTreePage {
  std::uint8_t level = 0;
  std::vector<BTreeChild> children;  // level > 0
  std::vector<NodeEntry> nodes;      // NBT leaf
  std::vector<BlockEntry> blocks;    // BBT leaf
};

// Most entries one page holds for the tree type and level.
std::size_t MaxEntries(const Layout& layout, PageType type, std::uint8_t level);

// Decodes the page `ref` points at, checking its trailer (bid included) and
// entry counts.
BTreePage ParseBTreePage(const Layout& layout, std::span<const std::byte> page, PageType type,
                         const BlockRef& ref);

// Encodes a page to be written at `ib` under `bid`.
// Requires: the entry count fits MaxEntries.
std::array<std::byte, kPageSize> SerializeBTreePage(const Layout& layout, const BTreePage& page,
                                                    PageType type, std::uint64_t bid,
                                                    std::uint64_t ib);

}  // namespace pst::ndb
