#pragma once

// A data block's bytes as its file's encryption stores them ([MS-PST] 5):
// none, the permutation of compressible encryption, or the rotors of high
// encryption keyed by the low 32 bits of the block's id.

#include <cstddef>
#include <span>

#include "pst/ndb/ndb.h"

namespace pst::ndb {

enum class Coding { kEncode, kDecode };

void CodeData(Encryption encryption, Coding coding, std::span<std::byte> bytes, Bid bid);

inline void EncodeData(Encryption encryption, std::span<std::byte> bytes, Bid bid) {
  CodeData(encryption, Coding::kEncode, bytes, bid);
}
inline void DecodeData(Encryption encryption, std::span<std::byte> bytes, Bid bid) {
  CodeData(encryption, Coding::kDecode, bytes, bid);
}

}  // namespace pst::ndb
