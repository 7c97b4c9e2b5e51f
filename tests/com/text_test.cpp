/*
 * Tests UTF-8 and UTF-16 conversion: exact round trips for every UTF-8 sequence length and a
 * surrogate pair, and broken input turned into replacement characters instead of being rejected or
 * dropped.
 */
#include "com/text.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  const char* name;
  std::u16string utf16;
  std::string utf8;
};

// Round trips: one row per UTF-8 sequence length, and a surrogate pair.
const TextCase kRoundTrips[] = {
    {"Ascii", u"Inbox", "Inbox"},
    {"TwoBytes", u"Entw\u00fcrfe", "Entw\xc3\xbcrfe"},
    {"ThreeBytes", u"\u53d7\u4fe1", "\xe5\x8f\x97\xe4\xbf\xa1"},
    {"SurrogatePair", u"\U0001F4E7", "\xf0\x9f\x93\xa7"},
};

TEST(Text, RoundTripsUtf8AndUtf16) {
  for (const TextCase& row : kRoundTrips) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(com::ToUtf8(row.utf16), row.utf8);
    EXPECT_EQ(com::FromUtf8(row.utf8), row.utf16);
  }
}

TEST(Text, ReplacesBrokenSequences) {
  EXPECT_EQ(com::FromUtf8("a\xff"
                          "b"),
            u"a\ufffdb");
  // A truncated sequence gives one replacement character for each byte, two here, not one for the
  // whole sequence.
  EXPECT_EQ(com::FromUtf8("\xe5\x8f"), u"\ufffd\ufffd");
  EXPECT_EQ(com::ToUtf8(std::u16string(1, char16_t{0xD800})), "\xef\xbf\xbd");
}

}  // namespace
