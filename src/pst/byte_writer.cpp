#include "pst/byte_writer.h"

#include <cassert>
#include <cstring>

namespace pst {

void ByteWriter::U8(std::size_t offset, std::uint8_t value) {
  assert(offset < bytes_.size());
  bytes_[offset] = static_cast<std::byte>(value);
}

void ByteWriter::U16(std::size_t offset, std::uint16_t value) {
  U8(offset, static_cast<std::uint8_t>(value));
  U8(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void ByteWriter::U32(std::size_t offset, std::uint32_t value) {
  U16(offset, static_cast<std::uint16_t>(value));
  U16(offset + 2, static_cast<std::uint16_t>(value >> 16));
}

void ByteWriter::U64(std::size_t offset, std::uint64_t value) {
  U32(offset, static_cast<std::uint32_t>(value));
  U32(offset + 4, static_cast<std::uint32_t>(value >> 32));
}

void ByteWriter::Bytes(std::size_t offset, std::span<const std::byte> value) {
  assert(offset <= bytes_.size() && value.size() <= bytes_.size() - offset);
  if (!value.empty()) std::memcpy(bytes_.data() + offset, value.data(), value.size());
}

}  // namespace pst
