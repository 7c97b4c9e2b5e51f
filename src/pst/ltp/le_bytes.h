#pragma once

// Little-endian appends for encoding LTP structures into growing buffers
// (reads go through pst/byte_reader.h, fixed-place writes pst/byte_writer.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pst::ltp {

// Inline: heaps and tables are built a few bytes at a time.
template <class T>
void AppendLittleEndian(std::vector<std::byte>& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i)
    out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

inline void AppendU8(std::vector<std::byte>& out, std::uint8_t value) {
  out.push_back(static_cast<std::byte>(value));
}
inline void AppendU16(std::vector<std::byte>& out, std::uint16_t value) {
  AppendLittleEndian(out, value);
}
inline void AppendU32(std::vector<std::byte>& out, std::uint32_t value) {
  AppendLittleEndian(out, value);
}
inline void AppendU64(std::vector<std::byte>& out, std::uint64_t value) {
  AppendLittleEndian(out, value);
}

}  // namespace pst::ltp
