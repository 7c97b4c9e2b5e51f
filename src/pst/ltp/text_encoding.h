#pragma once

// Text of string properties: UTF-16LE bytes, and 8-bit strings in a Windows
// code page (65001 is UTF-8), converted by the C library's iconv.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pst::ltp {

constexpr std::uint32_t kCodePageWindows1252 = 1252;

std::u16string DecodeUtf16Le(std::span<const std::byte> bytes);
std::vector<std::byte> EncodeUtf16Le(std::u16string_view text);

// Whether 8-bit text in this code page can be decoded and encoded here.
bool IsSupportedCodePage(std::uint32_t code_page);

// Bytes the code page gives no character become U+FFFD; a code page that is
// not supported decodes as Windows-1252.
std::u16string DecodeCodePage(std::span<const std::byte> bytes, std::uint32_t code_page);

struct EncodedText {
  std::vector<std::byte> bytes;
  bool replaced = false;  // some character had no byte sequence and became '?'
};

// A code page that is not supported encodes as Windows-1252.
EncodedText EncodeCodePage(std::u16string_view text, std::uint32_t code_page);

}  // namespace pst::ltp
