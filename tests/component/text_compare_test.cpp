/*
 * Checks that EqualIgnoringCase treats strings as equal when they differ only in letter case,
 * across ASCII, Latin-1, Latin Extended, Cyrillic and Greek, and as unequal when their length or
 * letters differ. × and ÷ sit where a Latin-1 case pair would, yet they must not match.
 */
#include "component/text_compare.h"

#include <gtest/gtest.h>

namespace {

struct CompareCase {
  const char* name;
  std::u16string_view a;
  std::u16string_view b;
  bool equal;
};

const CompareCase kCases[] = {
    {"AsciiCase", u"Inbox", u"INBOX", true},
    {"Latin1", u"\u00c4rger", u"\u00e4RGER", true},
    {"LatinExtendedOddCapital", u"\u0141\u00f3d\u017a", u"\u0142\u00d3D\u0179", true},
    {"Cyrillic", u"\u0412\u0445\u043e\u0434\u044f\u0449\u0438\u0435",
     u"\u0432\u0425\u041e\u0414\u042f\u0429\u0418\u0415", true},
    {"Greek", u"\u0391\u03b2", u"\u03b1\u0392", true},
    {"DifferentLength", u"Inbox", u"Inbox ", false},
    {"DifferentLetters", u"Inbox", u"Outbox", false},
    {"MultiplySignIsNoLetter", u"\u00d7", u"\u00f7", false},
};

TEST(TextCompare, IgnoresLetterCaseOnly) {
  for (const CompareCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(component::EqualIgnoringCase(row.a, row.b), row.equal);
  }
}

}  // namespace
