#pragma once

// A data block's bytes as its file's encryption stores them ([MS-PST] 5):
// none, the permutation of compressible encryption, or the rotors of high
// encryption keyed by the low 32 bits of the block's id.

#include <cstddef>
#include <span>

#include "pst/ndb/ndb.h"

namespace pst::ndb {

enum class Coding { kEncode, kDecode };

// Codes `from` into as many bytes at `to`, which may be `from` itself: one
// pass over the bytes where a copy and then a coding in place take two.
void CodeData(Encryption encryption, Coding coding, std::span<const std::byte> from, std::byte* to,
              Bid bid);

inline void EncodeData(Encryption encryption, std::span<std::byte> bytes, Bid bid) {
  CodeData(encryption, Coding::kEncode, bytes, bytes.data(), bid);
}
inline void DecodeData(Encryption encryption, std::span<std::byte> bytes, Bid bid) {
  CodeData(encryption, Coding::kDecode, bytes, bytes.data(), bid);
}

}  // namespace pst::ndb
