#pragma once

// Building blocks for generated messages: properties in their stored encoding
// (pst/messaging/messaging.h, Property) and the property sets that named
// properties of real mail come from. Header-only, shared by the generators.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pst/messaging/messaging.h"

namespace bench {

using Guid = std::array<std::byte, 16>;

// A property set GUID {data1-0000-0000-C000-000000000046}, stored little-endian:
// every set real mail uses for its named properties has this shape.
constexpr Guid MapiGuid(std::uint32_t data1) {
  Guid guid{};
  for (int i = 0; i < 4; ++i) guid[i] = static_cast<std::byte>(data1 >> (8 * i));
  guid[8] = std::byte{0xC0};
  guid[15] = std::byte{0x46};
  return guid;
}

constexpr Guid kPublicStrings = MapiGuid(0x00020329);    // PS_PUBLIC_STRINGS
constexpr Guid kInternetHeaders = MapiGuid(0x00020386);  // PS_INTERNET_HEADERS
constexpr Guid kCommon = MapiGuid(0x00062008);           // PSETID_Common
constexpr Guid kAppointment = MapiGuid(0x00062002);      // PSETID_Appointment
constexpr Guid kAddress = MapiGuid(0x00062004);          // PSETID_Address

inline std::vector<std::byte> Utf16(const std::string& text) {
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() * 2);
  for (char c : text) {
    bytes.push_back(static_cast<std::byte>(c));
    bytes.push_back(std::byte{0});
  }
  return bytes;
}

inline std::vector<std::byte> Bytes(const std::string& text) {
  const auto* data = reinterpret_cast<const std::byte*>(text.data());
  return {data, data + text.size()};
}

inline std::vector<std::byte> LittleEndian(std::uint64_t value, int size) {
  std::vector<std::byte> bytes;
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::byte>(value >> (8 * i)));
  return bytes;
}

inline std::uint32_t Tag(std::uint16_t id, std::uint16_t type) {
  return (std::uint32_t{id} << 16) | type;
}

inline pst::Property Text(std::uint16_t id, const std::string& text) {
  return {Tag(id, 0x001F), Utf16(text), {}};
}
inline pst::Property Int32(std::uint16_t id, std::uint32_t value) {
  return {Tag(id, 0x0003), LittleEndian(value, 4), {}};
}
inline pst::Property Bool(std::uint16_t id, bool value) {
  return {Tag(id, 0x000B), LittleEndian(value ? 1 : 0, 1), {}};
}
inline pst::Property Time(std::uint16_t id, std::uint64_t filetime) {
  return {Tag(id, 0x0040), LittleEndian(filetime, 8), {}};
}
inline pst::Property Binary(std::uint16_t id, std::vector<std::byte> bytes) {
  return {Tag(id, 0x0102), std::move(bytes), {}};
}

// A named property by number or by string; its id (0x8000 up) only tells the
// message's named properties apart, the store gives each name its own.
inline pst::Property Named(pst::Property property, const Guid& set, std::uint32_t number) {
  property.name = pst::PropertyName{set, number, {}};
  return property;
}
inline pst::Property Named(pst::Property property, const Guid& set, const std::u16string& text) {
  property.name = pst::PropertyName{set, std::nullopt, text};
  return property;
}

}  // namespace bench
