#include "pst/ndb/amap_page.h"

#include <algorithm>
#include <bit>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/error.h"

namespace pst::ndb {

std::vector<MapPage> MapPagesOf(std::uint64_t region) {
  const std::uint64_t start = RegionStart(region);
  std::vector<MapPage> pages{{PageType::kAllocationMap, start}};
  if (region % 8 == 0) pages.push_back({PageType::kPageMap, start + 0x200});
  if (region >= 128 && (region - 128) % 496 == 0)
    pages.push_back({PageType::kFreeMap, start + 0x400});
  if (region >= 8192 && (region - 8192) % 3968 == 0) {
    pages.push_back({PageType::kFreePageMap, start + 0x600});
  }
  return pages;
}

AMapBits ParseAMapPage(const Layout& layout, std::span<const std::byte> page, std::uint64_t ib) {
  if (CheckPage(layout, page, PageType::kAllocationMap, ib) != ib) {
    throw Error(ErrorKind::kCorrupt, "AMap page PAGETRAILER bid is not the page's offset",
                At{.offset = ib, .structure = "AMap page"});
  }
  AMapBits bits{};
  const auto stored = page.subspan(layout.amap_bits_offset, kAMapBytes);
  std::transform(stored.begin(), stored.end(), bits.begin(),
                 [](std::byte b) { return std::to_integer<std::uint8_t>(b); });
  return bits;
}

std::array<std::byte, kPageSize> SerializeAMapPage(const Layout& layout, const AMapBits& bits,
                                                   std::uint64_t ib) {
  std::array<std::byte, kPageSize> page{};
  std::transform(bits.begin(), bits.end(), page.begin() + layout.amap_bits_offset,
                 [](std::uint8_t b) { return static_cast<std::byte>(b); });
  SealPage(layout, page, PageType::kAllocationMap, ib, ib);
  return page;
}

std::array<std::byte, kPageSize> SerializeFilledMapPage(const Layout& layout, PageType type,
                                                        std::uint64_t ib) {
  std::array<std::byte, kPageSize> page{};
  std::fill_n(page.begin() + layout.amap_bits_offset, kAMapBytes, std::byte{0xFF});
  SealPage(layout, page, type, ib, ib);
  return page;
}

bool SlotUsed(const AMapBits& bits, std::size_t slot) {
  return (bits[slot / 8] >> (7 - slot % 8)) & 1;
}

void MarkSlots(AMapBits& bits, std::size_t first, std::size_t count, bool used) {
  for (std::size_t slot = first; slot < first + count; ++slot) {
    const auto mask = static_cast<std::uint8_t>(0x80 >> (slot % 8));
    if (used) {
      bits[slot / 8] |= mask;
    } else {
      bits[slot / 8] &= static_cast<std::uint8_t>(~mask);
    }
  }
}

std::size_t FreeSlots(const AMapBits& bits) {
  std::size_t used = 0;
  for (std::uint8_t b : bits) used += static_cast<std::size_t>(std::popcount(b));
  return kSlotsPerRegion - used;
}

std::size_t LongestFreeRun(const AMapBits& bits) {
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::uint8_t byte : bits) {
    if (byte == 0x00) {  // whole bytes first: most of a map is all used or all free
      run += 8;
      continue;
    }
    for (int bit = 7; bit >= 0; --bit) {
      if ((byte >> bit) & 1) {
        longest = std::max(longest, run);
        run = 0;
      } else {
        ++run;
      }
    }
  }
  return std::max(longest, run);
}

std::size_t FindFreeRun(const AMapBits& bits, std::size_t count, std::size_t alignment,
                        std::size_t from) {
  std::size_t start = AlignUp(from, alignment);
  while (start + count <= kSlotsPerRegion) {
    if (start % 8 == 0 && bits[start / 8] == 0xFF) {  // a whole used byte
      start = AlignUp(start + 8, alignment);
      continue;
    }
    std::size_t length = 0;
    while (length < count && !SlotUsed(bits, start + length)) ++length;
    if (length == count) return start;
    start = AlignUp(start + length + 1, alignment);
  }
  return kSlotsPerRegion;
}

}  // namespace pst::ndb
