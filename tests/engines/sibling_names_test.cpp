/*
 * Checks that DistinctSiblingNames keeps the first of names equal ignoring case and gives each
 * later one a " (n)" suffix. The number is the first one from 2 upward that no sibling already
 * uses, earlier or later. For example, Inbox, INBOX, inbox (2) gives INBOX (3), and an empty name
 * repeated becomes " (2)".
 */
#include "engines/sibling_names.h"

#include <gtest/gtest.h>

namespace {

struct NamesCase {
  const char* name;
  QStringList siblings;
  QStringList distinct;
};

const NamesCase kCases[] = {
    {"DistinctNamesStay", {"Inbox", "Sent Items", ""}, {"Inbox", "Sent Items", ""}},
    {"LaterCaseVariantsAreNumbered",
     {"Inbox", "INBOX", "inbox"},
     {"Inbox", "INBOX (2)", "inbox (3)"}},
    {"NumberNotTakingALaterSiblingsName",
     {"Inbox", "INBOX", "inbox (2)"},
     {"Inbox", "INBOX (3)", "inbox (2)"}},
    {"NumberNotTakingAnEarlierSiblingsName", {"a (2)", "A", "a"}, {"a (2)", "A", "a (3)"}},
    {"SameSpellingTwice", {"Inbox", "Inbox"}, {"Inbox", "Inbox (2)"}},
    {"EmptyNameTwice", {"", ""}, {"", " (2)"}},
    {"CaseBeyondAscii", {"\u00c4rger", "\u00e4RGER"}, {"\u00c4rger", "\u00e4RGER (2)"}},
};

TEST(DistinctSiblingNames, NumbersOnlyTheLaterOfNamesEqualIgnoringCase) {
  for (const NamesCase& row : kCases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(engines::DistinctSiblingNames(row.siblings), row.distinct);
  }
}

}  // namespace
