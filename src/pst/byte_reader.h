#pragma once

// Little-endian reads from a byte view, checked against its bounds. A read
// past the end throws kCorrupt naming the structure being decoded, because the
// bytes came from a file and are never trusted.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "pst/error.h"

namespace pst {

class ByteReader {
 public:
  // `structure` names what is decoded (such as "BTPAGE") for error texts, a
  // text that lives as long as the program; `at` says where the bytes came
  // from. Borrows `bytes`, which must outlive it.
  ByteReader(std::span<const std::byte> bytes, const char* structure, At at = {});

  std::uint8_t U8(std::size_t offset) const;
  std::uint16_t U16(std::size_t offset) const;
  std::uint32_t U32(std::size_t offset) const;
  std::uint64_t U64(std::size_t offset) const;
  std::span<const std::byte> Bytes(std::size_t offset, std::size_t count) const;

  std::size_t size() const { return bytes_.size(); }
  // Throws kCorrupt with "<structure> <what>" and the location.
  [[noreturn]] void Fail(const std::string& what) const;

 private:
  void Require(std::size_t offset, std::size_t count) const;

  std::span<const std::byte> bytes_;
  const char* structure_;
  At at_;
};

}  // namespace pst
