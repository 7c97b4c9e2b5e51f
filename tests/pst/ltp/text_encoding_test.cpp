// Decoding string property bytes: UTF-16LE, Windows-1252 and UTF-8.

#include <gtest/gtest.h>

#include "pst/ltp/text_encoding.h"

namespace pst::ltp {
namespace {

std::vector<std::byte> Bytes(std::string_view text) {
  auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  return {bytes.begin(), bytes.end()};
}

struct CodePageCase {
  const char* name;
  std::string_view bytes;
  std::uint32_t code_page;
  std::u16string_view expected;
};

// Windows-1252 values from its code chart; 0x81 has no character.
constexpr CodePageCase kCases[] = {
    {"Ascii", "Hello", 1252, u"Hello"},
    {"Latin1Letters", "caf\xE9", 1252, u"caf\u00E9"},
    {"EuroAndQuotes", "\x80 \x93x\x94", 1252, u"\u20AC \u201Cx\u201D"},
    {"UndefinedByte", "\x81", 1252, u"\uFFFD"},
    {"OtherCodePageAsWindows1252", "\xE9", 1251, u"\u00E9"},
    {"Utf8TwoAndThreeBytes", "caf\xC3\xA9 \xE2\x82\xAC", 65001, u"caf\u00E9 \u20AC"},
    {"Utf8FourBytesBecomesSurrogates", "\xF0\x9F\x98\x80", 65001, u"\U0001F600"},
    {"Utf8TruncatedSequence", "a\xE2\x82", 65001, u"a\uFFFD\uFFFD"},
    {"Utf8StrayContinuation", "\x80z", 65001, u"\uFFFDz"},
};

TEST(TextEncoding, DecodesCodePages) {
  for (const CodePageCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DecodeCodePage(Bytes(row.bytes), row.code_page), row.expected);
  }
}

TEST(TextEncoding, RoundTripsUtf16) {
  std::u16string text = u"Mixed \u00E9\u4E2D\U0001F600";
  EXPECT_EQ(DecodeUtf16Le(EncodeUtf16Le(text)), text);
  EXPECT_EQ(EncodeUtf16Le(u"A").size(), 2u);
  EXPECT_EQ(DecodeUtf16Le(Bytes(std::string_view("A\0B", 3))), u"A");  // an odd last byte is dropped
}

}  // namespace
}  // namespace pst::ltp
