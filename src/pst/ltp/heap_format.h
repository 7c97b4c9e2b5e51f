#pragma once

// Heap-on-node layout, [MS-PST] 2.3.1 HN (Heap-on-Node).
//   HNHDR (block 0, 12 bytes):  0 ibHnpm u16 | 2 bSig u8 (0xEC) | 3 bClientSig u8 |
//                               4 hidUserRoot u32 | 8 rgbFillLevel u32 (blocks 0-7, 4 bits each)
//   HNBITMAPHDR (block 8, 136, 264..., 66 bytes): 0 ibHnpm u16 | 2 rgbFillLevel[64]
//                               (the 128 blocks from this one, 4 bits each)
//   HNPAGEHDR (other blocks, 2 bytes): 0 ibHnpm u16
//   HNPAGEMAP (at ibHnpm): 0 cAlloc u16 | 2 cFree u16 | 4 rgibAlloc u16[cAlloc + 1]
// Item i (1-based) of a block spans rgibAlloc[i-1] .. rgibAlloc[i].

#include <cstddef>
#include <cstdint>

namespace pst::ltp {

constexpr std::uint8_t kHeapSignature = 0xEC;  // bSig

// bClientSig values, [MS-PST] 2.3.1.2. Real files use the reserved ones in
// internal nodes (0x9C in node 0xC01, 0xCC in node 0xE01).
enum class HeapClient : std::uint8_t {
  kReserved1 = 0x6C,
  kTableContext = 0x7C,  // bTypeTC
  kReserved2 = 0x8C,
  kReserved3 = 0x9C,
  kReserved4 = 0xA5,
  kReserved5 = 0xAC,
  kBTree = 0xB5,            // bTypeBTH
  kPropertyContext = 0xBC,  // bTypePC
  kReserved6 = 0xCC,
};

bool IsKnownClient(std::uint8_t value);

constexpr std::size_t kHeapHeaderSize = 2 + 1 + 1 + 4 + 4;
constexpr std::size_t kHeapPageHeaderSize = 2;
constexpr std::size_t kHeapBitmapBlocks = 128;
constexpr std::size_t kHeapBitmapHeaderSize = 2 + kHeapBitmapBlocks / 2;
constexpr std::size_t kHeapPageMapFixedSize = 2 + 2;  // cAlloc, cFree
static_assert(kHeapHeaderSize == 12 && kHeapBitmapHeaderSize == 66);

// Block 0 holds the HNHDR, blocks 8, 136, 264... an HNBITMAPHDR, the rest an HNPAGEHDR.
constexpr bool IsBitmapBlock(std::size_t block) {
  return block >= 8 && (block - 8) % kHeapBitmapBlocks == 0;
}
constexpr std::size_t HeapBlockHeaderSize(std::size_t block) {
  if (block == 0) return kHeapHeaderSize;
  return IsBitmapBlock(block) ? kHeapBitmapHeaderSize : kHeapPageHeaderSize;
}

// A page map with this many items.
constexpr std::size_t PageMapSize(std::size_t items) { return kHeapPageMapFixedSize + 2 * (items + 1); }

// FILL_LEVEL, [MS-PST] 2.3.1.5: 0 means at least 3584 bytes free, 15 fewer than 8.
std::uint8_t FillLevel(std::size_t free_bytes);

}  // namespace pst::ltp
