#pragma once

// The CRC-32 of [MS-PST] 5.3 (reflected polynomial 0xEDB88320, starting at 0,
// no final inversion): the store password's hash and the name-to-id map's
// string hash use it.

#include <cstdint>
#include <span>

namespace pst::messaging {

std::uint32_t ComputeCrc(std::span<const std::byte> bytes);

}  // namespace pst::messaging
