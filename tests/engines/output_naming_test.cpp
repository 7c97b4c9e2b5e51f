/*
 * Tests the naming of output folders and new PST files. OutputFolderPath must give an English
 * month, a zero-padded twelve-hour clock with AM or PM, one slash at the join and a trailing
 * slash, whatever the default locale. The two first-free-name functions get a set of taken paths
 * as their existence check. FolderFileName is run over folder paths whose last part needs changing
 * to serve as a file name.
 */
#include "engines/output_naming.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace engines {
namespace {

TEST(OutputFolderPath, StampsEnglishMonthAndTwelveHourClock) {
  struct Row {
    const char* name;
    const char* destination;
    QDateTime start;
    const char* expected;
  };
  // Hour 0 prints as 12 AM and hour 12 as 12 PM. A destination that already ends in '/' gets no
  // second slash, and "/" joins to "/SeparateFldBased_…".
  const Row rows[] = {
      {"afternoon", "/out", QDateTime({2026, 12, 11}, {15, 5, 9}),
       "/out/SeparateFldBased_Dec-11-2026(03-05-09-PM)/"},
      {"slash kept", "/out/", QDateTime({2026, 1, 2}, {9, 0, 0}),
       "/out/SeparateFldBased_Jan-02-2026(09-00-00-AM)/"},
      {"midnight is twelve AM", "/", QDateTime({2027, 5, 31}, {0, 30, 1}),
       "/SeparateFldBased_May-31-2027(12-30-01-AM)/"},
      {"noon is twelve PM", "/d", QDateTime({2027, 9, 3}, {12, 0, 59}),
       "/d/SeparateFldBased_Sep-03-2027(12-00-59-PM)/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(OutputFolderPath(row.destination, "SeparateFldBased_", row.start),
              QString(row.expected));
  }
}

TEST(OutputFolderPath, IgnoresTheUsersLocale) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  const QString path =
      OutputFolderPath("/o", "SingleFldBased_", QDateTime({2026, 3, 4}, {22, 1, 2}));
  // The default locale is restored before the expectation, so a failed comparison does not leave
  // German in force for later tests.
  QLocale::setDefault(saved);
  EXPECT_EQ(path, "/o/SingleFldBased_Mar-04-2026(10-01-02-PM)/");
}

// FirstFreeStemName tries the plain name first; FirstFreeNumberedName always numbers.
TEST(FirstFreeName, TakesFirstNameNotOnDisk) {
  using Naming =
      NewPstName (*)(const QString&, const QString&, const std::function<bool(const QString&)>&);
  struct Row {
    const char* name;
    Naming naming;
    const char* stem;
    std::set<QString> existing;
    const char* path;
    const char* display_name;
  };
  // The "gap at 0" and "gap at 1" rows show that the lowest free number is taken, not one past the
  // highest. The display name is a fixed prefix plus the upper-cased file name without ".pst".
  const Row rows[] = {
      {"plain",
       FirstFreeStemName,
       "SingleFldSplit",
       {},
       "/o/SingleFldSplit.pst",
       "TARVIX_SINGLEFLDSPLIT"},
      {"plain taken",
       FirstFreeStemName,
       "SingleFldSplit",
       {"/o/SingleFldSplit.pst"},
       "/o/SingleFldSplit0.pst",
       "TARVIX_SINGLEFLDSPLIT0"},
      {"plain and 0 taken",
       FirstFreeStemName,
       "SingleFldSplit",
       {"/o/SingleFldSplit.pst", "/o/SingleFldSplit0.pst"},
       "/o/SingleFldSplit1.pst",
       "TARVIX_SINGLEFLDSPLIT1"},
      {"gap at 0",
       FirstFreeStemName,
       "SingleFldSplit",
       {"/o/SingleFldSplit.pst", "/o/SingleFldSplit1.pst"},
       "/o/SingleFldSplit0.pst",
       "TARVIX_SINGLEFLDSPLIT0"},
      {"numbered, none taken",
       FirstFreeNumberedName,
       "SizeBasedSplit",
       {},
       "/o/SizeBasedSplit0.pst",
       "TARVIX_SIZEBASEDSPLIT0"},
      {"numbered, unnumbered taken",
       FirstFreeNumberedName,
       "SizeBasedSplit",
       {"/o/SizeBasedSplit.pst"},
       "/o/SizeBasedSplit0.pst",
       "TARVIX_SIZEBASEDSPLIT0"},
      {"numbered, 0 taken",
       FirstFreeNumberedName,
       "SizeBasedSplit",
       {"/o/SizeBasedSplit0.pst"},
       "/o/SizeBasedSplit1.pst",
       "TARVIX_SIZEBASEDSPLIT1"},
      {"numbered, gap at 1",
       FirstFreeNumberedName,
       "SizeBasedSplit",
       {"/o/SizeBasedSplit0.pst", "/o/SizeBasedSplit2.pst"},
       "/o/SizeBasedSplit1.pst",
       "TARVIX_SIZEBASEDSPLIT1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const NewPstName name =
        row.naming("/o/", row.stem, [&](const QString& p) { return row.existing.count(p) > 0; });
    EXPECT_EQ(name.path, QString(row.path));
    EXPECT_EQ(name.display_name, QString(row.display_name));
  }
}

struct FolderCase {
  const char* name;
  const char16_t* folder_path;
  const char16_t* path;
  const char16_t* display_name;
};

class FolderFileNameTest : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderFileNameTest, NamesFileAfterFolderInsideOutputFolder) {
  const FolderCase& c = GetParam();
  const NewPstName name = FolderFileName("/o/", QString::fromUtf16(c.folder_path));
  EXPECT_EQ(name.path, QString::fromUtf16(c.path));
  EXPECT_EQ(name.display_name, QString::fromUtf16(c.display_name));
}

// Only the last part of the folder path is used. In the file name, '/' and the tab become '_', "."
// becomes "_", ".." becomes "__" and an empty name becomes "_", while other punctuation is kept.
// The display name is the raw last part with ASCII letters upper-cased, plus ".PST", so "ü" and
// "a/b" stay as they are.
const FolderCase kFolderCases[] = {
    {"Leaf", u"\\\\Personal Folders\\Inbox", u"/o/Inbox.pst", u"INBOX.PST"},
    {"TopLevel", u"\\\\Personal Folders", u"/o/Personal Folders.pst", u"PERSONAL FOLDERS.PST"},
    {"OnlyAsciiUpperCased", u"\\\\P\\Entwürfe", u"/o/Entwürfe.pst", u"ENTWüRFE.PST"},
    {"SlashReplaced", u"\\\\P\\a/b", u"/o/a_b.pst", u"A/B.PST"},
    {"ParentEscapeReplaced", u"\\\\P\\../../etc/x", u"/o/.._.._etc_x.pst", u"../../ETC/X.PST"},
    {"DotDot", u"\\\\P\\..", u"/o/__.pst", u"...PST"},
    {"Dot", u"\\\\P\\.", u"/o/_.pst", u"..PST"},
    {"ControlCharacter", u"\\\\P\\a\tb", u"/o/a_b.pst", u"A\tB.PST"},
    {"OddBackslashes", u"\\\\P\\\\\\Sent Items", u"/o/Sent Items.pst", u"SENT ITEMS.PST"},
    {"EmptyNameIsNoHiddenFile", u"\\\\P\\", u"/o/_.pst", u".PST"},
    {"BelowAnEmptyName", u"\\\\P\\\\Below", u"/o/Below.pst", u"BELOW.PST"},
    {"OtherCharactersKept", u"\\\\P\\Q: \"a\" <b>?*|", u"/o/Q: \"a\" <b>?*|.pst",
     u"Q: \"A\" <B>?*|.PST"},
};

INSTANTIATE_TEST_SUITE_P(Engines, FolderFileNameTest, testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engines
