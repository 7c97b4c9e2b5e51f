#pragma once

// The CRC of [MS-PST] 5.3: CRC-32 with the reflected polynomial 0xEDB88320,
// starting from 0 and without a final inversion (unlike zlib's crc32).

#include <cstddef>
#include <cstdint>
#include <span>

namespace pst::ndb {

// Fuzzing builds skip checksum and signature checks, so that mutated inputs
// reach the parsers behind them instead of stopping at the first CRC.
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
constexpr bool kCheckChecksums = false;
#else
constexpr bool kCheckChecksums = true;
#endif

std::uint32_t ComputeCrc(std::span<const std::byte> bytes, std::uint32_t crc = 0);

}  // namespace pst::ndb
