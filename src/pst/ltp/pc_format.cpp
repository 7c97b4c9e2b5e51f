/*
 * Converts between a PC record's 4-byte dwValueHnid and the value bytes it holds inline, decides
 * which property types are held there, and splits a large value into block-sized pieces.
 */
#include "pst/ltp/pc_format.h"

#include <algorithm>

namespace pst::ltp {

bool IsStoredInline(PropType type) {
  std::size_t size = FixedSize(type);
  // A fixed size of 1, 2 or 4 bytes fits in dwValueHnid, while 8- and 16-byte types live
  // elsewhere.
  if (size != 0) return size <= 4;
  return !IsKnownType(type) || type == PropType::kNull || type == PropType::kUnspecified;
}

std::vector<std::byte> InlineValue(PropType type, std::uint32_t raw) {
  std::size_t size = FixedSize(type);
  // Unknown, kNull and kUnspecified types keep all 4 raw bytes, least significant first; kBoolean
  // with raw 0x01 gives the single byte 0x01.
  if (size == 0) size = 4;
  std::vector<std::byte> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::byte>((raw >> (8 * i)) & 0xFF);
  return bytes;
}

std::uint32_t InlineRaw(std::span<const std::byte> bytes) {
  std::uint32_t raw = 0;
  for (std::size_t i = 0; i < bytes.size() && i < 4; ++i)
    raw |= std::uint32_t{std::to_integer<std::uint8_t>(bytes[i])} << (8 * i);
  return raw;
}

std::vector<std::vector<std::byte>> CutIntoBlocks(std::span<const std::byte> bytes, FileFormat format) {
  std::vector<std::vector<std::byte>> blocks;
  for (std::size_t at = 0; at < bytes.size(); at += MaxBlockData(format)) {
    std::size_t size = std::min(MaxBlockData(format), bytes.size() - at);
    blocks.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
  }
  return blocks;
}

}  // namespace pst::ltp
