/*
 * Maps a block's free byte count to its four-bit fill level, and tells whether a bClientSig byte
 * is one of the listed heap clients.
 */
#include "pst/ltp/heap_format.h"

#include <array>

namespace pst::ltp {

std::uint8_t FillLevel(std::size_t free_bytes) {
  // The smallest free space of each level from 0 up to 14; level 15 is anything less.
  static constexpr std::array<std::size_t, 15> kLeast = {3584, 2560, 2048, 1792, 1536, 1280, 1024, 768,
                                                         512,  256,  128,  64,   32,   16,   8};
  // Thresholds fall as levels rise, so the first one met wins: 1000 free bytes misses 1024 but
  // meets 768, giving level 7.
  for (std::size_t level = 0; level < kLeast.size(); ++level)
    if (free_bytes >= kLeast[level]) return static_cast<std::uint8_t>(level);
  return 15;
}

bool IsKnownClient(std::uint8_t value) {
  switch (static_cast<HeapClient>(value)) {
    case HeapClient::kReserved1: case HeapClient::kTableContext: case HeapClient::kReserved2:
    case HeapClient::kReserved3: case HeapClient::kReserved4: case HeapClient::kReserved5:
    case HeapClient::kBTree: case HeapClient::kPropertyContext: case HeapClient::kReserved6:
      return true;
  }
  // A byte matching no enumerator falls through the switch to false.
  return false;
}

}  // namespace pst::ltp
