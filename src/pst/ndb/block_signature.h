#pragma once

// wSig of BLOCKTRAILER and of B-tree page trailers, [MS-PST] 5.5: the low 32
// bits of the offset and of the id, xored, then folded to 16 bits.

#include <cstdint>

namespace pst::ndb {

constexpr std::uint16_t ComputeSignature(std::uint64_t ib, std::uint64_t bid) {
  const auto mixed = static_cast<std::uint32_t>(ib ^ bid);
  return static_cast<std::uint16_t>((mixed >> 16) ^ (mixed & 0xFFFF));
}

}  // namespace pst::ndb
