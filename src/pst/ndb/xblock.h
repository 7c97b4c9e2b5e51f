#pragma once

// XBLOCK and XXBLOCK, [MS-PST] 2.2.2.8.3.1 / 2.2.2.8.3.2: the inner levels of
// a data tree, never encoded.
//   0 btype u8 (0x01) | 1 cLevel u8 (1: XBLOCK, 2: XXBLOCK) | 2 cEnt u16
//   | 4 lcbTotal u32 | 8 rgbid[cEnt] (8 or 4 bytes each)

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/layout.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {

constexpr std::uint8_t kDataTreeBlockType = 0x01;
constexpr std::size_t kXBlockHeaderSize = 8;

struct XBlock {
  std::uint8_t level = 1;
  std::uint32_t total_size = 0;  // lcbTotal: bytes of all data blocks below
  std::vector<Bid> children = {};
};

std::size_t MaxXBlockEntries(const Layout& layout);

// Throws kCorrupt for a wrong btype, a cLevel other than 1 or 2, or a cEnt
// that does not fit the block.
XBlock ParseXBlock(const Layout& layout, std::span<const std::byte> data, Bid bid);
std::vector<std::byte> SerializeXBlock(const Layout& layout, const XBlock& block);

}  // namespace pst::ndb
