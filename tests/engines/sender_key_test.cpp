/*
 * Checks that SenderKey gives equal keys to addresses that differ only in letter case, including
 * letters beyond ASCII, and to two empty addresses. Any other difference, even one trailing space
 * or an empty address against a real one, must give different keys. Each row runs under
 * SCOPED_TRACE, so a failure names its case.
 */
#include "engines/sender_key.h"

#include <gtest/gtest.h>

namespace {

TEST(SenderKey, TellsAddressesApartByTheirLettersNotTheirCase) {
  struct Row {
    const char* name;
    const char16_t* first;
    const char16_t* second;
    bool same_sender;
  };
  constexpr Row kRows[] = {
      {"same spelling", u"ann@example.com", u"ann@example.com", true},
      {"other case", u"Ann@Example.COM", u"ann@example.com", true},
      {"other case beyond ASCII", u"\u00C4rger@example.de", u"\u00E4rger@example.de", true},
      {"no address twice", u"", u"", true},
      {"other address", u"ann@example.com", u"anne@example.com", false},
      {"trailing space", u"ann@example.com ", u"ann@example.com", false},
      {"no address and an address", u"", u"ann@example.com", false},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(engines::SenderKey(QString::fromUtf16(row.first)) ==
                  engines::SenderKey(QString::fromUtf16(row.second)),
              row.same_sender);
  }
}

}  // namespace
