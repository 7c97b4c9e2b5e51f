#pragma once

// Little-endian loads and stores for LTP structures. Loads check the span's
// end and throw kCorrupt, a backstop behind each structure's own checks.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pst::ltp {

std::uint16_t LoadU16(std::span<const std::byte> bytes, std::size_t offset);
std::uint32_t LoadU32(std::span<const std::byte> bytes, std::size_t offset);
std::uint64_t LoadU64(std::span<const std::byte> bytes, std::size_t offset);

// Requires: offset + size fits in bytes.
void StoreU16(std::span<std::byte> bytes, std::size_t offset, std::uint16_t value);
void StoreU32(std::span<std::byte> bytes, std::size_t offset, std::uint32_t value);

void AppendU8(std::vector<std::byte>& out, std::uint8_t value);
void AppendU16(std::vector<std::byte>& out, std::uint16_t value);
void AppendU32(std::vector<std::byte>& out, std::uint32_t value);
void AppendU64(std::vector<std::byte>& out, std::uint64_t value);

}  // namespace pst::ltp
