/*
 * Computes a table-driven CRC-32, one lookup per byte, from a 256-entry table built at compile
 * time.
 */
#include "pst/messaging/crc.h"

#include <array>

namespace pst::messaging {
namespace {

constexpr std::array<std::uint32_t, 256> MakeTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value >> 1) ^ ((value & 1) ? 0xEDB88320u : 0u);
    table[i] = value;
  }
  return table;
}

constexpr auto kTable = MakeTable();

}  // namespace

std::uint32_t ComputeCrc(std::span<const std::byte> bytes) {
  // Starts at 0 and returns with no final inversion, so an empty span yields 0.
  std::uint32_t crc = 0;
  for (std::byte b : bytes)
    crc = kTable[(crc ^ std::to_integer<std::uint32_t>(b)) & 0xFF] ^ (crc >> 8);
  return crc;
}

}  // namespace pst::messaging
