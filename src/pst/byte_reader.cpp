#include "pst/byte_reader.h"

#include <utility>

namespace pst {

ByteReader::ByteReader(std::span<const std::byte> bytes, const char* structure, At at)
    : bytes_(bytes), structure_(structure), at_(std::move(at)) {}

void ByteReader::Require(std::size_t offset, std::size_t count) const {
  if (offset > bytes_.size() || count > bytes_.size() - offset) Fail("is truncated");
}

void ByteReader::Fail(const std::string& what) const {
  // Readers are made for every record read, so where they failed is put
  // together only here.
  At at = at_;
  if (at.structure.empty()) at.structure = structure_;
  throw Error(ErrorKind::kCorrupt, structure_ + (" " + what), at);
}

std::uint8_t ByteReader::U8(std::size_t offset) const {
  Require(offset, 1);
  return std::to_integer<std::uint8_t>(bytes_[offset]);
}

std::uint16_t ByteReader::U16(std::size_t offset) const {
  Require(offset, 2);
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes_[offset]) |
                                    std::to_integer<unsigned>(bytes_[offset + 1]) << 8);
}

std::uint32_t ByteReader::U32(std::size_t offset) const {
  return static_cast<std::uint32_t>(U16(offset)) | static_cast<std::uint32_t>(U16(offset + 2))
                                                       << 16;
}

std::uint64_t ByteReader::U64(std::size_t offset) const {
  return static_cast<std::uint64_t>(U32(offset)) | static_cast<std::uint64_t>(U32(offset + 4))
                                                       << 32;
}

std::span<const std::byte> ByteReader::Bytes(std::size_t offset, std::size_t count) const {
  Require(offset, count);
  return bytes_.subspan(offset, count);
}

}  // namespace pst
