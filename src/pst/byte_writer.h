#pragma once

// Little-endian writes into a fixed byte buffer. Offsets come from our own
// layouts, so writing past the end is a bug of ours: it asserts.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pst {

class ByteWriter {
 public:
  // Borrows `bytes`, which must outlive it.
  explicit ByteWriter(std::span<std::byte> bytes) : bytes_(bytes) {}

  // Inline: every page, block and heap built is written through these.
  void U8(std::size_t offset, std::uint8_t value) {
    assert(offset < bytes_.size());
    bytes_[offset] = static_cast<std::byte>(value);
  }
  void U16(std::size_t offset, std::uint16_t value) {
    U8(offset, static_cast<std::uint8_t>(value));
    U8(offset + 1, static_cast<std::uint8_t>(value >> 8));
  }
  void U32(std::size_t offset, std::uint32_t value) {
    U16(offset, static_cast<std::uint16_t>(value));
    U16(offset + 2, static_cast<std::uint16_t>(value >> 16));
  }
  void U64(std::size_t offset, std::uint64_t value) {
    U32(offset, static_cast<std::uint32_t>(value));
    U32(offset + 4, static_cast<std::uint32_t>(value >> 32));
  }
  void Bytes(std::size_t offset, std::span<const std::byte> value);

 private:
  std::span<std::byte> bytes_;
};

}  // namespace pst
