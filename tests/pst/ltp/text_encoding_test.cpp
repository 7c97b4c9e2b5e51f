// String property bytes: UTF-16LE, and 8-bit text in Windows code pages.

#include "pst/ltp/text_encoding.h"

#include <gtest/gtest.h>

#include <thread>

namespace pst::ltp {
namespace {

// Copies the view's characters one byte each; a literal with an embedded zero needs an explicit
// length, as in RoundTripsUtf16.
std::vector<std::byte> Bytes(std::string_view text) {
  auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  return {bytes.begin(), bytes.end()};
}

struct CodePageCase {
  const char* name;
  std::string_view bytes;
  std::uint32_t code_page;
  std::u16string_view text;
};

// Bytes from the code charts of Windows-1251, 1252, 1253, 932 and 936 (as
// Python's codecs of the same names give them); 0x81 has no character in 1252.
constexpr CodePageCase kDecodeCases[] = {
    {"Ascii", "Hello", 1252, u"Hello"},
    {"Latin1Letters", "caf\xE9", 1252, u"caf\u00E9"},
    {"EuroAndQuotes", "\x80 \x93x\x94", 1252, u"\u20AC \u201Cx\u201D"},
    {"UndefinedByte", "\x81", 1252, u"\uFFFD"},
    {"Cyrillic1251", "\xCF\xF0\xE8\xE2\xE5\xF2", 1251, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"Greek1253", "\xC3\xE5\xE9\xDC", 1253, u"\u0393\u03B5\u03B9\u03AC"},
    {"Japanese932", "\x93\xFA\x96\x7B", 932, u"\u65E5\u672C"},
    {"Chinese936", "\xD6\xD0\xCE\xC4", 936, u"\u4E2D\u6587"},
    {"Japanese932CutInHalf", "a\x93", 932, u"a\uFFFD"},
    {"Koi8R", "\xF0\xD2\xC9\xD7\xC5\xD4", 20866, u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"UnsupportedCodePageAsWindows1252", "\xE9\x80", 12345, u"\u00E9\u20AC"},
    {"Utf8TwoAndThreeBytes", "caf\xC3\xA9 \xE2\x82\xAC", 65001, u"caf\u00E9 \u20AC"},
    {"Utf8FourBytesBecomesSurrogates", "\xF0\x9F\x98\x80", 65001, u"\U0001F600"},
    {"Utf8TruncatedSequence", "a\xE2\x82", 65001, u"a\uFFFD\uFFFD"},
    {"Utf8StrayContinuation", "\x80z", 65001, u"\uFFFDz"},
};

TEST(TextEncoding, DecodesCodePages) {
  for (const CodePageCase& row : kDecodeCases) {
    SCOPED_TRACE(row.name);
    // SCOPED_TRACE names the row, so a failure shows which code page case broke.
    EXPECT_EQ(DecodeCodePage(Bytes(row.bytes), row.code_page), row.text);
  }
}

struct EncodeCase {
  const char* name;
  std::u16string_view text;
  std::uint32_t code_page;
  std::string_view bytes;
  // Expected true when at least one character had no byte form in the code page and a '?' was
  // written instead.
  bool replaced;
};

constexpr EncodeCase kEncodeCases[] = {
    {"EuroAndQuotes", u"\u20AC \u201Cx\u201D \u2013", 1252, "\x80 \x93x\x94 \x96", false},
    {"Cyrillic1251", u"\u041F\u0440\u0438\u0432\u0435\u0442", 1251, "\xCF\xF0\xE8\xE2\xE5\xF2",
     false},
    {"Japanese932", u"\u65E5\u672C", 932, "\x93\xFA\x96\x7B", false},
    {"Chinese936", u"\u4E2D\u6587", 936, "\xD6\xD0\xCE\xC4", false},
    {"CyrillicInto1252", u"\u042F1", 1252, "?1", true},
    {"JapaneseInto1251", u"a\u65E5", 1251, "a?", true},
    {"SurrogatePairIsOneCharacter", u"a\U0001F600b", 1251, "a?b", true},
    {"LoneSurrogate", u"a\xD800", 1252, "a?", true},
    {"Utf8", u"\u00E9\U0001F600", 65001, "\xC3\xA9\xF0\x9F\x98\x80", false},
    // A stateful code page returns to ASCII before the '?' and at the end.
    {"Iso2022JpShiftsBack", u"\u65E5\u00E9", 50220, "\x1B$BF|\x1B(B?", true},
};

TEST(TextEncoding, EncodesCodePagesReplacingWhatTheyCannotHold) {
  for (const EncodeCase& row : kEncodeCases) {
    SCOPED_TRACE(row.name);
    const EncodedText encoded = EncodeCodePage(row.text, row.code_page);
    EXPECT_EQ(encoded.bytes, Bytes(row.bytes));
    EXPECT_EQ(encoded.replaced, row.replaced);
  }
}

// Every byte Windows-1252 gives a character, euro sign and curly quotes among them.
TEST(TextEncoding, Windows1252RoundTripsEveryCharacter) {
  // Starts at 1, so the zero byte is never tried.
  for (int value = 1; value < 256; ++value) {
    SCOPED_TRACE(value);
    const std::vector<std::byte> byte = {static_cast<std::byte>(value)};
    const std::u16string text = DecodeCodePage(byte, 1252);
    // A byte that decodes to U+FFFD has no character in the code page, so there is nothing to
    // encode back.
    if (text == u"\uFFFD") continue;
    const EncodedText encoded = EncodeCodePage(text, 1252);
    EXPECT_EQ(encoded.bytes, byte);
    EXPECT_FALSE(encoded.replaced);
  }
}

TEST(TextEncoding, KnowsWhichCodePagesItConverts) {
  for (std::uint32_t code_page : {874u, 932u, 936u, 949u, 950u, 1250u, 1253u, 1258u, 65001u})
    EXPECT_TRUE(IsSupportedCodePage(code_page)) << code_page;
  // 12345 still decodes, as Windows-1252, in kDecodeCases, yet it is reported unsupported. A value
  // whose low 16 bits are 1251 is refused too.
  for (std::uint32_t code_page : {0u, 1200u, 12345u, 0x10000u + 1251u})
    EXPECT_FALSE(IsSupportedCodePage(code_page)) << code_page;
}

// The wizard reads on worker threads while others write: each keeps its own converters.
TEST(TextEncoding, ConvertsOnManyThreadsAtOnce) {
  // The rows whose bytes are each one character: they decode and encode back.
  std::vector<const CodePageCase*> rows;
  for (const CodePageCase& row : kDecodeCases)
    if (row.text.find(u'\uFFFD') == std::u16string_view::npos) rows.push_back(&row);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot, and every thread is joined before the slots are read.
  std::vector<int> wrong(8, 0);
  for (std::size_t t = 0; t < wrong.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 2000; ++i) {
        // Offsetting by t makes the threads start on different rows while each still cycles
        // through all of them.
        const CodePageCase& row = *rows[(t + i) % rows.size()];
        const std::u16string text = DecodeCodePage(Bytes(row.bytes), row.code_page);
        if (text != row.text || EncodeCodePage(text, row.code_page).bytes != Bytes(row.bytes))
          ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Comparing the whole vector shows, on failure, how many errors each thread had.
  EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

TEST(TextEncoding, RoundTripsUtf16) {
  std::u16string text = u"Mixed \u00E9\u4E2D\U0001F600";
  EXPECT_EQ(DecodeUtf16Le(EncodeUtf16Le(text)), text);
  // One UTF-16 code unit takes two bytes.
  EXPECT_EQ(EncodeUtf16Le(u"A").size(), 2u);
  // The bytes 'A' and 0 form the unit U+0041; 'B' is left over and dropped.
  EXPECT_EQ(DecodeUtf16Le(Bytes(std::string_view("A\0B", 3))),
            u"A");  // an odd last byte is dropped
}

}  // namespace
}  // namespace pst::ltp
