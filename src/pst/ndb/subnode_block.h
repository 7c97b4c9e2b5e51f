#pragma once

// SLBLOCK and SIBLOCK, [MS-PST] 2.2.2.8.3.3: a node's subnode tree, never encoded.
//   0 btype u8 (0x02) | 1 cLevel u8 (0: SLBLOCK, 1: SIBLOCK) | 2 cEnt u16
//   | 4 dwPadding u32 (Unicode only) | entries
//   SLENTRY: nid 8/4 | bidData 8/4 | bidSub 8/4   SIENTRY: nid 8/4 | bid 8/4

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/layout.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {

constexpr std::uint8_t kSubnodeBlockType = 0x02;

struct SubnodeChild {  // SIENTRY
  Nid nid = 0;         // lowest NID in the child
  Bid bid = 0;         // an SLBLOCK
};

struct SubnodeBlock {
  std::uint8_t level = 0;
  std::vector<SubnodeEntry> entries = {};   // SLBLOCK
  std::vector<SubnodeChild> children = {};  // SIBLOCK
};

std::size_t MaxSubnodeEntries(const Layout& layout, std::uint8_t level);

SubnodeBlock ParseSubnodeBlock(const Layout& layout, std::span<const std::byte> data, Bid bid);
std::vector<std::byte> SerializeSubnodeBlock(const Layout& layout, const SubnodeBlock& block);

}  // namespace pst::ndb
