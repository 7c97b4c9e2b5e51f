/*
 * Appends unsigned integers to a growing byte buffer, least significant byte first, each at its
 * own width, through one loop that shifts out a byte at a time.
 */
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

void Append(std::vector<std::byte>& out, std::uint64_t value, std::size_t size) {
  // Each pass takes the next byte up: AppendU16 of 0x1234 pushes 0x34, then 0x12.
  for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xFF));
}

}  // namespace

void AppendU8(std::vector<std::byte>& out, std::uint8_t value) { Append(out, value, 1); }
void AppendU16(std::vector<std::byte>& out, std::uint16_t value) { Append(out, value, 2); }
void AppendU32(std::vector<std::byte>& out, std::uint32_t value) { Append(out, value, 4); }
void AppendU64(std::vector<std::byte>& out, std::uint64_t value) { Append(out, value, 8); }

}  // namespace pst::ltp
