#pragma once

// Text of string properties: UTF-16LE bytes, and 8-bit strings in a code page.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pst::ltp {

std::u16string DecodeUtf16Le(std::span<const std::byte> bytes);
std::vector<std::byte> EncodeUtf16Le(std::u16string_view text);
// Code page 65001 is UTF-8; 1252 and any other decode as Windows-1252 (a
// superset of ASCII and close to Latin-1).
std::u16string DecodeCodePage(std::span<const std::byte> bytes, std::uint32_t code_page);

}  // namespace pst::ltp
