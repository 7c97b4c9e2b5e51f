#pragma once

// Little-endian writes into a fixed byte buffer. Offsets come from our own
// layouts, so writing past the end is a bug of ours: it asserts.

#include <cstddef>
#include <cstdint>
#include <span>

namespace pst {

class ByteWriter {
 public:
  // Borrows `bytes`, which must outlive it.
  explicit ByteWriter(std::span<std::byte> bytes) : bytes_(bytes) {}

  void U8(std::size_t offset, std::uint8_t value);
  void U16(std::size_t offset, std::uint16_t value);
  void U32(std::size_t offset, std::uint32_t value);
  void U64(std::size_t offset, std::uint64_t value);
  void Bytes(std::size_t offset, std::span<const std::byte> value);

 private:
  std::span<std::byte> bytes_;
};

}  // namespace pst
