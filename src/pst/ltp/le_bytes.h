#pragma once

// Little-endian appends for encoding LTP structures into growing buffers
// (reads go through pst/byte_reader.h, fixed-place writes pst/byte_writer.h).

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pst::ltp {

void AppendU8(std::vector<std::byte>& out, std::uint8_t value);
void AppendU16(std::vector<std::byte>& out, std::uint16_t value);
void AppendU32(std::vector<std::byte>& out, std::uint32_t value);
void AppendU64(std::vector<std::byte>& out, std::uint64_t value);

}  // namespace pst::ltp
