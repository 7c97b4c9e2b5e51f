#pragma once

// HID and HNID, [MS-PST] 2.3.1.1 HID and 2.3.3.2 HNID.
//   HID (32 bits): hidType 5 bits (0) | hidIndex 11 bits (1-based) | hidBlockIndex 16 bits
// An HNID is a HID when its low 5 bits are 0, else the NID of a subnode.

#include <cstdint>

namespace pst::ltp {

using Hid = std::uint32_t;

constexpr std::uint32_t kNidTypeMask = 0x1F;
constexpr std::uint32_t kMaxHidIndex = 0x7FF;

constexpr bool IsHid(std::uint32_t hnid) { return (hnid & kNidTypeMask) == 0; }
constexpr std::uint32_t HidIndex(Hid hid) { return (hid >> 5) & kMaxHidIndex; }
constexpr std::uint32_t HidBlock(Hid hid) { return hid >> 16; }
constexpr Hid MakeHid(std::uint32_t block, std::uint32_t index) { return (block << 16) | (index << 5); }

static_assert(MakeHid(0, 1) == 0x20);
static_assert(HidIndex(MakeHid(3, 2047)) == 2047 && HidBlock(MakeHid(3, 2047)) == 3);

}  // namespace pst::ltp
