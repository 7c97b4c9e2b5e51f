#pragma once

// Sizes and offsets that differ between ANSI (32-bit ids and offsets) and
// Unicode (64-bit) files, gathered so each structure file asks one place.

#include <cstddef>
#include <cstdint>

#include "pst/format.h"

namespace pst::ndb {

constexpr std::size_t kPageSize = 512;
constexpr std::size_t kBlockAlignment = 64;
constexpr std::size_t kMaxBlockSize = 8192;

// Allocation map geometry, [MS-PST] 2.2.2.7.2: an AMap page every 496 * 8 * 64
// bytes from 0x4400; each bit stands for 64 bytes of its region.
constexpr std::uint64_t kFirstAMapOffset = 0x4400;
constexpr std::size_t kAMapBytes = 496;
constexpr std::uint64_t kRegionSize = kAMapBytes * 8 * kBlockAlignment;
static_assert(kRegionSize == 253952);
constexpr std::uint64_t kDensityListOffset = 0x4200;

// ANSI files stay below 2 GiB: Outlook refuses larger ones.
constexpr std::uint64_t kAnsiFileLimit = std::uint64_t{1} << 31;

struct Layout {
  Format format;
  std::size_t id_size;              // BID, IB: 8 or 4
  std::size_t header_size;          // HEADER
  std::size_t page_data_size;       // bytes of a page before its trailer (and under its CRC)
  std::size_t btree_entries_size;   // rgentries of a BTPAGE
  std::size_t block_trailer_size;   // BLOCKTRAILER
  std::size_t nbt_entry_size;       // NBTENTRY
  std::size_t bbt_entry_size;       // BBTENTRY
  std::size_t bt_entry_size;        // BTENTRY
  std::size_t subnode_header_size;  // SLBLOCK/SIBLOCK before their entries
  std::size_t amap_bits_offset;     // ANSI AMap pages start with 4 bytes of padding

  std::size_t max_payload() const { return kMaxBlockSize - block_trailer_size; }
  std::size_t sl_entry_size() const { return 3 * id_size; }  // SLENTRY
  std::size_t si_entry_size() const { return 2 * id_size; }  // SIENTRY
};

constexpr Layout kUnicodeLayout{Format::kUnicode, 8, 564, 496, 488, 16, 32, 24, 24, 8, 0};
constexpr Layout kAnsiLayout{Format::kAnsi, 4, 512, 500, 496, 12, 16, 12, 12, 4, 4};

constexpr const Layout& LayoutOf(Format format) {
  return format == Format::kUnicode ? kUnicodeLayout : kAnsiLayout;
}

constexpr std::uint64_t AlignUp(std::uint64_t value, std::uint64_t alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// On-disk size of a block holding `cb` bytes: data, trailer, padding to 64.
constexpr std::size_t BlockDiskSize(const Layout& layout, std::size_t cb) {
  return static_cast<std::size_t>(AlignUp(cb + layout.block_trailer_size, kBlockAlignment));
}

}  // namespace pst::ndb
