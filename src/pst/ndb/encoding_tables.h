#pragma once

// The substitution tables shared by the permute and cyclic encodings
// ([MS-PST] 5.1 mpbbCrypt): mpbbR encodes, mpbbI (its inverse) decodes, and
// mpbbS is the middle rotor of the cyclic encoding.

#include <array>
#include <cstdint>

namespace pst::ndb {

extern const std::array<std::uint8_t, 256> kEncodeTable;  // mpbbR
extern const std::array<std::uint8_t, 256> kMixTable;     // mpbbS
extern const std::array<std::uint8_t, 256> kDecodeTable;  // mpbbI

}  // namespace pst::ndb
