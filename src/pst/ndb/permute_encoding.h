#pragma once

// NDB_CRYPT_PERMUTE, "compressible encryption" ([MS-PST] 5.1): each byte of a
// data block is substituted through a fixed table.

#include <cstddef>
#include <span>

namespace pst::ndb {

// Each codes `from` into as many bytes at `to`, which may be `from` itself.
void PermuteEncode(std::span<const std::byte> from, std::byte* to);
void PermuteDecode(std::span<const std::byte> from, std::byte* to);

inline void PermuteEncode(std::span<std::byte> bytes) { PermuteEncode(bytes, bytes.data()); }
inline void PermuteDecode(std::span<std::byte> bytes) { PermuteDecode(bytes, bytes.data()); }

}  // namespace pst::ndb
