#pragma once

// Little-endian reads from a byte view, checked against its bounds. A read
// past the end throws kCorrupt naming the structure being decoded, because the
// bytes came from a file and are never trusted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "pst/error.h"

namespace pst {

class ByteReader {
 public:
  // `structure` names what is decoded (such as "BTPAGE") for error texts, a
  // text that lives as long as the program; `at` says where the bytes came
  // from. Borrows `bytes`, which must outlive it.
  ByteReader(std::span<const std::byte> bytes, const char* structure, At at = {})
      : bytes_(bytes), structure_(structure), at_(std::move(at)) {}

  // Inline: every record of every page and block is read through these.
  std::uint8_t U8(std::size_t offset) const { return Load<std::uint8_t>(offset); }
  std::uint16_t U16(std::size_t offset) const { return Load<std::uint16_t>(offset); }
  std::uint32_t U32(std::size_t offset) const { return Load<std::uint32_t>(offset); }
  std::uint64_t U64(std::size_t offset) const { return Load<std::uint64_t>(offset); }
  std::span<const std::byte> Bytes(std::size_t offset, std::size_t count) const;

  std::size_t size() const { return bytes_.size(); }
  // Throws kCorrupt with "<structure> <what>" and the location.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  void Require(std::size_t offset, std::size_t count) const {
    if (offset > bytes_.size() || count > bytes_.size() - offset) Fail("is truncated");
  }
  template <class T>
  T Load(std::size_t offset) const {
    Require(offset, sizeof(T));
    T value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
      value = static_cast<T>(value << 8 | std::to_integer<T>(bytes_[offset + i]));
    return value;
  }

  std::span<const std::byte> bytes_;
  const char* structure_;
  At at_;
};

}  // namespace pst
