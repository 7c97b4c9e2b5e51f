#include "pst/ltp/text_encoding.h"

#include <array>

#include "pst/byte_reader.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

constexpr std::uint32_t kCodePageUtf8 = 65001;
constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 bytes 0x80-0x9F; the rest match Latin-1.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

void AppendCodePoint(std::u16string& out, char32_t code) {
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(code));
  }
}

std::u16string DecodeUtf8(std::span<const std::byte> bytes) {
  std::u16string out;
  for (std::size_t i = 0; i < bytes.size();) {
    std::uint8_t lead = std::to_integer<std::uint8_t>(bytes[i]);
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > bytes.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    bool valid = true;
    for (std::size_t k = 1; k < length; ++k) {
      std::uint8_t next = std::to_integer<std::uint8_t>(bytes[i + k]);
      valid = valid && (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid || code > 0x10FFFF) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    AppendCodePoint(out, code);
    i += length;
  }
  return out;
}

}  // namespace

std::u16string DecodeUtf16Le(std::span<const std::byte> bytes) {
  ByteReader reader(bytes, "UTF-16 string");
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char16_t>(reader.U16(2 * i));
  return text;
}

std::vector<std::byte> EncodeUtf16Le(std::u16string_view text) {
  std::vector<std::byte> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) AppendU16(bytes, unit);
  return bytes;
}

std::u16string DecodeCodePage(std::span<const std::byte> bytes, std::uint32_t code_page) {
  if (code_page == kCodePageUtf8) return DecodeUtf8(bytes);
  std::u16string text;
  text.reserve(bytes.size());
  for (std::byte b : bytes) {
    std::uint8_t value = std::to_integer<std::uint8_t>(b);
    text.push_back(value >= 0x80 && value < 0xA0 ? kCp1252High[value - 0x80] : char16_t{value});
  }
  return text;
}

}  // namespace pst::ltp
