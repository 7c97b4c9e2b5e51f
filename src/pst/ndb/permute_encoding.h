#pragma once

// NDB_CRYPT_PERMUTE, "compressible encryption" ([MS-PST] 5.1): each byte of a
// data block is substituted through a fixed table.

#include <cstddef>
#include <span>

namespace pst::ndb {

void PermuteEncode(std::span<std::byte> bytes);
void PermuteDecode(std::span<std::byte> bytes);

}  // namespace pst::ndb
