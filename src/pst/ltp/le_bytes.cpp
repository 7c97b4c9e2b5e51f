#include "pst/ltp/le_bytes.h"

#include <cassert>

#include "pst/error.h"

namespace pst::ltp {
namespace {

std::uint64_t Load(std::span<const std::byte> bytes, std::size_t offset, std::size_t size) {
  if (offset > bytes.size() || bytes.size() - offset < size)
    throw Error(ErrorKind::kCorrupt, "LTP structure runs past the end of its data");
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value |= std::uint64_t{std::to_integer<std::uint8_t>(bytes[offset + i])} << (8 * i);
  return value;
}

void Store(std::span<std::byte> bytes, std::size_t offset, std::uint64_t value, std::size_t size) {
  assert(offset + size <= bytes.size());
  for (std::size_t i = 0; i < size; ++i)
    bytes[offset + i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
}

void Append(std::vector<std::byte>& out, std::uint64_t value, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::uint16_t LoadU16(std::span<const std::byte> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(Load(bytes, offset, 2));
}
std::uint32_t LoadU32(std::span<const std::byte> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(Load(bytes, offset, 4));
}
std::uint64_t LoadU64(std::span<const std::byte> bytes, std::size_t offset) {
  return Load(bytes, offset, 8);
}

void StoreU16(std::span<std::byte> bytes, std::size_t offset, std::uint16_t value) {
  Store(bytes, offset, value, 2);
}
void StoreU32(std::span<std::byte> bytes, std::size_t offset, std::uint32_t value) {
  Store(bytes, offset, value, 4);
}

void AppendU8(std::vector<std::byte>& out, std::uint8_t value) { Append(out, value, 1); }
void AppendU16(std::vector<std::byte>& out, std::uint16_t value) { Append(out, value, 2); }
void AppendU32(std::vector<std::byte>& out, std::uint32_t value) { Append(out, value, 4); }
void AppendU64(std::vector<std::byte>& out, std::uint64_t value) { Append(out, value, 8); }

}  // namespace pst::ltp
