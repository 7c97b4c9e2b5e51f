#include "pst/ndb/permute_encoding.h"

#include "pst/ndb/encoding_tables.h"

namespace pst::ndb {
namespace {

void Substitute(std::span<std::byte> bytes, const std::array<std::uint8_t, 256>& table) {
  for (std::byte& b : bytes) b = static_cast<std::byte>(table[std::to_integer<std::uint8_t>(b)]);
}

}  // namespace

void PermuteEncode(std::span<std::byte> bytes) { Substitute(bytes, kEncodeTable); }
void PermuteDecode(std::span<std::byte> bytes) { Substitute(bytes, kDecodeTable); }

}  // namespace pst::ndb
