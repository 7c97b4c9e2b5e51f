/*
 * Checks how CToken cuts text into pieces at its delimiter. Each table row sets the delimiter, or
 * keeps the default when the row's is null, then calls GetNextToken while MoreTokens(false) holds.
 * Text without any delimiter gives no piece at all, and k delimiters give k+1 pieces, empty ones
 * included. MoreTokens(true) answers false when only the final piece is left.
 */
#include "ui/controls/token.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QString>
#include <QStringList>

namespace {

struct TokenCase {
  const char* name;
  const char* text;
  const char* delimiter;  // null: the default delimiter
  QStringList pieces;
};

QStringList AllPieces(const TokenCase& row) {
  CToken token(QString::fromUtf8(row.text));
  if (row.delimiter != nullptr) token.SetDelimiters(QString::fromUtf8(row.delimiter));
  QStringList pieces;
  while (token.MoreTokens(false) && pieces.size() < 100) pieces << token.GetNextToken();
  return pieces;
}

class TokenPieces : public testing::TestWithParam<TokenCase> {};

TEST_P(TokenPieces, CutsAsTheSplitOptionPageExpects) {
  EXPECT_EQ(AllPieces(GetParam()), GetParam().pieces);
}

const TokenCase kCases[] = {
    {"LeadingDelimiterGivesEmptyFirstPiece", "\\Store\\Inbox", "\\", {"", "Store", "Inbox"}},
    {"TrailingDelimiterGivesEmptyLastPiece", "Store\\", "\\", {"Store", ""}},
    {"DoubleDelimiterGivesEmptyPieceBetween", "A\\\\B", "\\", {"A", "", "B"}},
    {"EmptyTextGivesNoPiece", "", "\\", {}},
    {"TextWithoutDelimiterGivesNoPiece", "Store", "\\", {}},
    {"KDelimitersGiveKPlusOnePieces", "Top of Personal Folders\\Inbox\\2026\\March", "\\",
     {"Top of Personal Folders", "Inbox", "2026", "March"}},
    {"SpaceIsTheDefaultDelimiter", "one two", nullptr, {"one", "two"}},
    {"SearchIsCaseSensitive", "aXbxc", "x", {"aXb", "c"}},
};

INSTANTIATE_TEST_SUITE_P(CToken, TokenPieces, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With "A\\B", MoreTokens(true) is true before "A" and false once only "B" remains, while
// MoreTokens(false) still reports "B".
TEST(CToken, MoreTokensTrueLeavesOutTheFinalPiece) {
  CToken token(QStringLiteral("A\\B"));
  token.SetDelimiters(QStringLiteral("\\"));
  EXPECT_TRUE(token.MoreTokens(true));
  EXPECT_EQ(token.GetNextToken(), QStringLiteral("A"));
  EXPECT_FALSE(token.MoreTokens(true));
  EXPECT_TRUE(token.MoreTokens(false));
  EXPECT_EQ(token.GetNextToken(), QStringLiteral("B"));
  EXPECT_FALSE(token.MoreTokens(false));
}

}  // namespace
