#pragma once

// NDB_CRYPT_CYCLIC, "high encryption" ([MS-PST] 5.2): three substitution
// rotors keyed by the block's id. The operation is its own inverse.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pst::ndb {

// `key` is the low 32 bits of the block's BID.
void CyclicCode(std::span<std::byte> bytes, std::uint32_t key);

}  // namespace pst::ndb
