#pragma once

// HEADER, [MS-PST] 2.2.2.6: the first 564 (Unicode) / 512 (ANSI) bytes.
//   Unicode: 0 dwMagic | 4 dwCRCPartial | 8 wMagicClient | 10 wVer | 12 wVerClient
//     | 14 bPlatformCreate | 15 bPlatformAccess | 16 dwReserved1 | 20 dwReserved2
//     | 24 bidUnused u64 | 32 bidNextP u64 | 40 dwUnique | 44 rgnid[32] | 172 qwUnused
//     | 180 ROOT (72) | 252 dwAlign | 256 rgbFM[128] | 384 rgbFP[128] | 512 bSentinel
//     | 513 bCryptMethod | 514 rgbReserved | 516 bidNextB u64 | 524 dwCRCFull | 528 reserved
//   ANSI: as Unicode to 20, then 24 bidNextB u32 | 28 bidNextP u32 | 32 dwUnique
//     | 36 rgnid[32] | 164 ROOT (40) | 204 rgbFM | 332 rgbFP | 460 bSentinel
//     | 461 bCryptMethod | 462 reserved
// dwCRCPartial covers the 471 bytes from wMagicClient; dwCRCFull (Unicode
// only) the 516 bytes from wMagicClient.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/format.h"
#include "pst/ndb/layout.h"
#include "pst/ndb/root.h"

namespace pst::ndb {

constexpr std::size_t kNidCounterCount = 32;

struct Header {
  Format format = Format::kUnicode;
  Encryption encryption = Encryption::kNone;
  std::uint64_t next_page_bid = 0;                             // bidNextP
  std::uint64_t next_block_bid = 0;                            // bidNextB
  std::uint32_t unique = 0;                                    // dwUnique, bumped on every commit
  std::array<std::uint32_t, kNidCounterCount> nid_counters{};  // rgnid
  Root root;
  // The header as read, so reserved bytes we do not interpret survive a rewrite.
  std::vector<std::byte> raw;
};

// Decodes and checks a header (magic, CRCs, version, sentinel, encryption).
// Throws kCorrupt or kUnsupported. `bytes` may be longer than the header.
Header ParseHeader(std::span<const std::byte> bytes);

// A fresh header for a new file (wVer, magic, sentinel, reserved maps).
Header NewHeader(Format format, Encryption encryption);

// The header's bytes with every field and both CRCs up to date.
std::vector<std::byte> SerializeHeader(const Header& header);

}  // namespace pst::ndb
