#include "pst/ndb/cyclic_encoding.h"

#include "pst/ndb/encoding_tables.h"

namespace pst::ndb {

void CyclicCode(std::span<std::byte> bytes, std::uint32_t key) {
  auto rotor = static_cast<std::uint16_t>((key ^ (key >> 16)) & 0xFFFF);
  for (std::byte& b : bytes) {
    const auto low = static_cast<std::uint8_t>(rotor);
    const auto high = static_cast<std::uint8_t>(rotor >> 8);
    auto value = std::to_integer<std::uint8_t>(b);
    value = kEncodeTable[static_cast<std::uint8_t>(value + low)];
    value = kMixTable[static_cast<std::uint8_t>(value + high)];
    value = kDecodeTable[static_cast<std::uint8_t>(value - high)];
    b = static_cast<std::byte>(static_cast<std::uint8_t>(value - low));
    ++rotor;
  }
}

}  // namespace pst::ndb
