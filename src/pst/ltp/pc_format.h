#pragma once

// PC (Property Context), [MS-PST] 2.3.3: a BTH whose header is the heap's
// hidUserRoot, with 2-byte keys (wPropId) and 6-byte records:
//   0 wPropType u16 | 2 dwValueHnid u32
// dwValueHnid holds values of up to 4 bytes itself, else the HNID of the value.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::ltp {

constexpr std::size_t kPcKeySize = 2;
constexpr std::size_t kPcEntrySize = 2 + 4;
// A message holds a few dozen properties: readers and builders take room for
// this many at once rather than growing a record at a time.
constexpr std::size_t kTypicalPropertyCount = 64;

// Whether dwValueHnid holds the value itself. Types we do not know are kept
// as their 4 raw bytes, so their records survive a copy unchanged.
bool IsStoredInline(PropType type);
// The value bytes of an inline record, and the dwValueHnid for inline bytes.
std::vector<std::byte> InlineValue(PropType type, std::uint32_t raw);
std::uint32_t InlineRaw(std::span<const std::byte> bytes);

// Cuts bytes into data blocks for a subnode.
std::vector<std::vector<std::byte>> CutIntoBlocks(std::span<const std::byte> bytes, FileFormat format);

}  // namespace pst::ltp
