/*
 * Encodes and searches the AMap bitmap of a region, where each bit marks one 64-byte slot as used.
 * MapPagesOf gives the fixed pages at a region's start. ParseAMapPage and SerializeAMapPage
 * convert between page bytes and bits, while MarkSlots, FreeSlots, LongestFreeRun and FindFreeRun
 * work on the bits. The searches read the bits 64 slots at a time through Word, whose top bit is
 * the lowest slot, so countl_zero yields the nearest matching slot.
 */
#include "pst/ndb/amap_page.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/error.h"

namespace pst::ndb {

std::vector<MapPage> MapPagesOf(std::uint64_t region) {
  const std::uint64_t start = RegionStart(region);
  std::vector<MapPage> pages{{PageType::kAllocationMap, start}};
  // Example: region 8192 gets AMap, PMap (8192 is a multiple of 8) and FPMap, but no FMap, since
  // 8192 - 128 = 8064 is not a multiple of 496; region 128 gets AMap, PMap and FMap.
  if (region % 8 == 0) pages.push_back({PageType::kPageMap, start + 0x200});
  if (region >= 128 && (region - 128) % 496 == 0)
    pages.push_back({PageType::kFreeMap, start + 0x400});
  if (region >= 8192 && (region - 8192) % 3968 == 0) {
    pages.push_back({PageType::kFreePageMap, start + 0x600});
  }
  return pages;
}

AMapBits ParseAMapPage(const Layout& layout, std::span<const std::byte> page, std::uint64_t ib) {
  // An AMap page's id is its own offset, as SerializeAMapPage seals it, so any other id means this
  // is not the page expected here.
  if (CheckPage(layout, page, PageType::kAllocationMap, ib) != ib) {
    throw Error(ErrorKind::kCorrupt, "AMap page PAGETRAILER bid is not the page's offset",
                At{.offset = ib, .structure = "AMap page"});
  }
  AMapBits bits{};
  // The bits start at amap_bits_offset, which differs between the formats by the ANSI padding
  // word.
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
  // Sealed with the offset as both position and id, which is what ParseAMapPage checks.
  SealPage(layout, page, PageType::kAllocationMap, ib, ib);
  return page;
}

std::array<std::byte, kPageSize> SerializeFilledMapPage(const Layout& layout, PageType type,
                                                        std::uint64_t ib) {
  std::array<std::byte, kPageSize> page{};
  // Only the bits area is filled; SealPage then writes the trailer.
  std::fill_n(page.begin() + layout.amap_bits_offset, kAMapBytes, std::byte{0xFF});
  SealPage(layout, page, type, ib, ib);
  return page;
}

bool SlotUsed(const AMapBits& bits, std::size_t slot) {
  // Slot 0 is bit 7 of byte 0, so slot 10 is bit 5 of byte 1.
  return (bits[slot / 8] >> (7 - slot % 8)) & 1;
}

namespace {

void MarkSlot(AMapBits& bits, std::size_t slot, bool used) {
  const auto mask = static_cast<std::uint8_t>(0x80 >> (slot % 8));
  if (used) {
    bits[slot / 8] |= mask;
  } else {
    bits[slot / 8] &= static_cast<std::uint8_t>(~mask);
  }
}

}  // namespace

void MarkSlots(AMapBits& bits, std::size_t first, std::size_t count, bool used) {
  // Whole bytes at once between the partial ones: a block spans up to 128 slots.
  const std::size_t end = first + count;
  std::size_t slot = first;
  // Example: first 5, count 20 (end 25): this loop marks 5 to 7, the next loop writes bytes 1 and
  // 2 for slots 8 to 23, and the last loop marks 24.
  for (; slot < end && slot % 8 != 0; ++slot) MarkSlot(bits, slot, used);
  for (; slot + 8 <= end; slot += 8) bits[slot / 8] = used ? 0xFF : 0x00;
  for (; slot < end; ++slot) MarkSlot(bits, slot, used);
}

std::size_t FreeSlots(const AMapBits& bits) {
  std::size_t used = 0;
  for (std::uint8_t b : bits) used += static_cast<std::size_t>(std::popcount(b));
  return kSlotsPerRegion - used;
}

namespace {

constexpr std::size_t kWords = kAMapBytes / 8;
static_assert(kAMapBytes % 8 == 0);

// Slots 64k..64k+63 as one word, the lowest slot in the top bit (bit 7 of a
// byte is its first slot).
std::uint64_t Word(const AMapBits& bits, std::size_t k) {
  std::uint64_t word;
  std::memcpy(&word, bits.data() + 8 * k, sizeof word);
  // Swapping on little-endian hosts puts the first stored byte in the top bits, so bit 63 is slot
  // 64k whatever the host order.
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

// The first slot at or after `from` that is used (`used`) or free (!`used`);
// kSlotsPerRegion when there is none. The search may stop at `limit`: what
// lies past it does not matter to the caller.
std::size_t FirstSlot(const AMapBits& bits, std::size_t from, bool used,
                      std::size_t limit = kSlotsPerRegion) {
  // Words past the limit are never loaded; the limit rounds up to a whole word, so a match a few
  // slots beyond it can still be returned.
  const std::size_t words = std::min(kWords, (limit + 63) / 64);
  for (std::size_t k = from / 64; k < words; ++k) {
    // Free slots are found as set bits of the inverted word, so one countl_zero serves both
    // searches.
    std::uint64_t word = used ? Word(bits, k) : ~Word(bits, k);
    const std::size_t skip = k == from / 64 ? from % 64 : 0;
    // Shifts out the slots before `from` in its word; for example, from 70 gives k 1 and skip 6,
    // and if slot 70 matches the top bit is set and 64 + 6 + 0 = 70 comes back.
    word = skip == 0 ? word : word << skip;
    if (word != 0) return 64 * k + skip + static_cast<std::size_t>(std::countl_zero(word));
  }
  return kSlotsPerRegion;
}

}  // namespace

std::size_t LongestFreeRun(const AMapBits& bits) {
  std::size_t longest = 0;
  for (std::size_t start = FirstSlot(bits, 0, false); start < kSlotsPerRegion;) {
    const std::size_t end = FirstSlot(bits, start, true);
    longest = std::max(longest, end - start);
    // A run that reaches the region's end stops the scan; otherwise the next free slot after the
    // used one starts the next run.
    if (end == kSlotsPerRegion) break;
    start = FirstSlot(bits, end, false);
  }
  return longest;
}

std::size_t FindFreeRun(const AMapBits& bits, std::size_t count, std::size_t alignment,
                        std::size_t from) {
  // Candidate starts stay on multiples of alignment; each failed candidate moves the start past
  // what blocked it.
  std::size_t start = AlignUp(from, alignment);
  while (start + count <= kSlotsPerRegion) {
    const std::size_t free = FirstSlot(bits, start, false);
    if (free != start) {
      // The candidate slot is used, so the start jumps to the next free slot, aligned up.
      start = AlignUp(free, alignment);
      continue;
    }
    // Only the slots the run needs are looked at, not the whole free stretch.
    const std::size_t end = std::min(FirstSlot(bits, start, true, start + count), kSlotsPerRegion);
    if (end - start >= count) return start;
    // Slot end is used, so the next start must come after it. Example: alignment 8, count 4, start
    // 0 and slot 2 used give end 2, and the next start is AlignUp(3, 8) = 8.
    start = AlignUp(end + 1, alignment);
  }
  return kSlotsPerRegion;
}

}  // namespace pst::ndb
