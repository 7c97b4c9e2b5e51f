/*
 * Builds property values in the little-endian byte layout a store keeps them in, plus a sample
 * note made from such values.
 */
#include "support/property_bytes.h"

namespace testing_support {

std::vector<std::byte> Utf16Bytes(std::u16string_view text) {
  std::vector<std::byte> bytes;
  for (char16_t c : text) {
    // Low byte first: u'A' (0x0041) becomes 0x41 then 0x00.
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>(c >> 8));
  }
  return bytes;
}

std::vector<std::byte> Le32Bytes(std::uint32_t value) {
  // Each cast keeps only the low eight bits of its shift, so 0x12345678 gives 78 56 34 12.
  return {static_cast<std::byte>(value), static_cast<std::byte>(value >> 8),
          static_cast<std::byte>(value >> 16), static_cast<std::byte>(value >> 24)};
}

pst::MessageContent MessageWithBody(std::size_t body_size) {
  pst::MessageContent message;
  message.properties = {{0x001A001F, Utf16Bytes(u"IPM.Note"), {}},
                        {0x0037001F, Utf16Bytes(u"Subject"), {}},
                        {0x10000102, std::vector<std::byte>(body_size, std::byte{0x5A}), {}}};
  return message;
}

// std::vector<std::byte>(3) holds three zero bytes, one short of the four a 32-bit value takes.
pst::Property ValueLeftOut() { return {0x00170003, std::vector<std::byte>(3), {}}; }

}  // namespace testing_support
