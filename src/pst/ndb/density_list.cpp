/*
 * Reads and writes the density list page, which lists map regions with their free slot counts.
 * Parsing checks the page first, then reads the flags, the count and the current region, and
 * splits each packed 32-bit entry into a 20-bit region and a 12-bit free count. Serializing does
 * the reverse into a zeroed page and seals it last.
 */
#include "pst/ndb/density_list.h"

#include <algorithm>
#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/page_trailer.h"

namespace pst::ndb {
namespace {

constexpr std::size_t kEntriesOffset = 8;
constexpr std::size_t kTailPadding = 12;  // rgPadding before the trailer
constexpr std::uint32_t kRegionMask = 0xFFFFF;
constexpr std::uint32_t kMaxFreeSlots = 0xFFF;

}  // namespace

std::size_t MaxDensityListEntries(const Layout& layout) {
  // Entries take 4 bytes each, from offset 8 up to the 12 padding bytes before the trailer; a
  // 496-byte data area, for example, gives (496 - 8 - 12) / 4 = 119.
  return (layout.page_data_size - kEntriesOffset - kTailPadding) / 4;
}

DensityList ParseDensityList(const Layout& layout, std::span<const std::byte> page) {
  CheckPage(layout, page, PageType::kDensityList, kDensityListOffset);
  const ByteReader reader(page, "DLISTPAGE", At{.offset = kDensityListOffset});
  DensityList list;
  list.flags = reader.U8(0);
  const std::uint8_t count = reader.U8(1);
  // The count is checked before any entry is read, so a bad count never reads past the entry area.
  if (count > MaxDensityListEntries(layout)) reader.Fail("cEntDList does not fit the page");
  list.current_region = reader.U32(4);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t entry = reader.U32(kEntriesOffset + 4 * i);
    // For example, the entry 0x00300005 gives region 5 with 3 free slots.
    list.entries.emplace_back(entry & kRegionMask, entry >> 20);
  }
  return list;
}

std::array<std::byte, kPageSize> SerializeDensityList(const Layout& layout, const DensityList& list,
                                                      std::uint64_t bid) {
  // The caller must keep the list within the page; the count is also narrowed to a u8 below.
  assert(list.entries.size() <= MaxDensityListEntries(layout));
  std::array<std::byte, kPageSize> page{};
  ByteWriter writer(page);
  writer.U8(0, list.flags);
  writer.U8(1, static_cast<std::uint8_t>(list.entries.size()));
  writer.U32(4, list.current_region);
  for (std::size_t i = 0; i < list.entries.size(); ++i) {
    const auto [region, free] = list.entries[i];
    // Free counts above 12 bits are clamped rather than spilling into the region bits: 5000 is
    // stored as 4095.
    writer.U32(kEntriesOffset + 4 * i, (region & kRegionMask) | std::min(free, kMaxFreeSlots)
                                                                    << 20);
  }
  SealPage(layout, page, PageType::kDensityList, bid, kDensityListOffset);
  return page;
}

}  // namespace pst::ndb
