#pragma once

// NDB_CRYPT_CYCLIC, "high encryption" ([MS-PST] 5.2): three substitution
// rotors keyed by the block's id. The operation is its own inverse.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace pst::ndb {

// `key` is the low 32 bits of the block's BID. Codes `from` into as many
// bytes at `to`, which may be `from` itself.
void CyclicCode(std::span<const std::byte> from, std::byte* to, std::uint32_t key);
inline void CyclicCode(std::span<std::byte> bytes, std::uint32_t key) {
  CyclicCode(bytes, bytes.data(), key);
}

// The first key at or after `from` that codes bytes as `like` does, with its
// two lowest bits clear as in a data block's id; nullopt when none is left
// below 2^32. The coding depends on 16 bits of the key: one such key comes
// in every 2^18 at the most.
std::optional<std::uint32_t> NextKeyCodingAlike(std::uint32_t like, std::uint32_t from);

}  // namespace pst::ndb
