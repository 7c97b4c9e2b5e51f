// What messages copied into a store are built for ahead: one target while a
// folder's columns stay, and a names copy taken again only as often as the
// store's names make worth it.

#include "pst/messaging/build_target_cache.h"

#include <gtest/gtest.h>

#include <vector>

namespace pst::messaging {
namespace {

const std::vector<ltp::ColumnDescriptor> kColumns = {{ltp::kTagLtpRowId, 0, 4, 0},
                                                     {ltp::kTagLtpRowVer, 4, 4, 1}};

PropertyName Named(std::uint32_t number) { return {{std::byte{1}}, number, {}}; }

TEST(BuildTargetCache, KeepsOneTargetWhileTheColumnsStay) {
  BuildTargetCache cache(Format::kUnicode, 1252);
  const auto first = cache.For(kColumns);
  EXPECT_EQ(first->row_columns, kColumns);
  EXPECT_EQ(first->code_page, 1252u);
  EXPECT_EQ(cache.For(std::vector(kColumns)), first);
  const auto other = cache.For(std::span(kColumns).first(1));
  EXPECT_NE(other, first);
  EXPECT_EQ(other->row_columns.size(), 1u);
  cache.Forget();
  EXPECT_NE(cache.For(std::span(kColumns).first(1)), other);
}

TEST(BuildTargetCache, CopiesTheNamesAgainOncePerEightNamesTheStoreHas) {
  struct Row {
    const char* name;
    std::uint32_t names_added;  // to the store's 16 after the copy
    int uses;                   // messages built with the copy since
    bool copied_again;
  };
  const Row kRows[] = {
      {"no names added", 0, 100, false},
      {"added, served too few", 1, 2, false},
      {"added, served one per eight names", 1, 3, true},
      {"many added, served too few", 16, 3, false},
      {"many added, served enough", 16, 4, true},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    NameIdMap names;
    for (std::uint32_t i = 0; i < 16; ++i) names.IdFor(Named(i));
    BuildTargetCache cache(Format::kUnicode, 1252);
    const auto copy = cache.NamesCopy(names);
    EXPECT_EQ(copy->size(), 16u);
    for (std::uint32_t i = 0; i < row.names_added; ++i) names.IdFor(Named(100 + i));
    std::shared_ptr<const NameIdMap> last;
    for (int use = 0; use < row.uses; ++use) last = cache.NamesCopy(names);
    EXPECT_EQ(last != copy, row.copied_again);
    if (row.copied_again) {
      EXPECT_EQ(last->size(), names.size());
    }
  }
}

TEST(BuildTargetCache, ForgottenNamesAreCopiedAgainAtOnce) {
  NameIdMap names;
  names.IdFor(Named(1));
  BuildTargetCache cache(Format::kAnsi, 1252);
  const auto copy = cache.NamesCopy(names);
  cache.Forget();
  EXPECT_NE(cache.NamesCopy(names), copy);
}

}  // namespace
}  // namespace pst::messaging
