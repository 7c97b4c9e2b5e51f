#pragma once

// BLOCKTRAILER, [MS-PST] 2.2.2.8.1. Last 16 (Unicode) / 12 (ANSI) bytes of a block.
//   Unicode: 0 cb u16 | 2 wSig u16 | 4 dwCRC u32 | 8 bid u64
//   ANSI:    0 cb u16 | 2 wSig u16 | 4 bid u32   | 8 dwCRC u32
// cb counts data bytes only; data + padding + trailer is a multiple of 64.
// dwCRC covers the data bytes as stored (encoded).

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ndb/layout.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {

// Checks the trailer of a block read from `ib` (its whole on-disk size) and
// returns its data bytes. `size` is the cb its BBT entry gives. Throws kCorrupt.
std::span<const std::byte> CheckBlock(const Layout& layout, std::span<const std::byte> stored,
                                      Bid bid, std::uint64_t ib, std::uint16_t size);

// The on-disk bytes of a block holding `data` (already encoded).
// Requires: data.size() <= layout.max_payload().
std::vector<std::byte> SealBlock(const Layout& layout, std::span<const std::byte> data, Bid bid,
                                 std::uint64_t ib);
// The same in place: `stored` (BlockDiskSize long) starts with `size` data
// bytes; zeroes the padding and writes the trailer.
void SealBlockInPlace(const Layout& layout, std::span<std::byte> stored, std::size_t size, Bid bid,
                      std::uint64_t ib);
// A block copied as stored to a new place and id: its data, cb and dwCRC
// stay; bid and wSig are written anew.
void ResealMovedBlock(const Layout& layout, std::span<std::byte> stored, Bid bid, std::uint64_t ib);
// The dwCRC of a block whose `size` data bytes changed in place.
void RewriteCrc(const Layout& layout, std::span<std::byte> stored, std::size_t size);

}  // namespace pst::ndb
