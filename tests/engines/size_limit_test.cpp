/*
 * Checks the size page's limit helpers against tables of typed text. SizeNumber turns text into a
 * number, SizeLimitBytes scales it by the chosen unit, CheckSizeLimit compares it with the 5 MB
 * minimum and the source's size, and SizeLimitMessage words the problem found. Each limit row
 * feeds one parsed number to both SizeLimitBytes and CheckSizeLimit, so the bytes and the verdict
 * come from the same input.
 */
#include "engines/size_limit.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engines {
namespace {

// These are 64-bit, so products such as 2147483647 * kMiB, just under 2^51, do not overflow.
constexpr std::int64_t kMiB = std::int64_t{1} << 20;
constexpr std::int64_t kGiB = std::int64_t{1} << 30;

TEST(SizeNumber, ReadsLikeWtol) {
  struct Row {
    const char* text;
    std::int64_t expected;
  };
  // Parsing skips leading spaces, stops at the first non-digit, reads empty text as 0 and clamps
  // to the 32-bit signed range: "99999999999" becomes 2147483647.
  const Row rows[] = {
      {"", 0},
      {"5", 5},
      {"  42", 42},
      {"007", 7},
      {"12ab", 12},
      {"-3", -3},
      {"2147483647", 2147483647},
      {"99999999999", 2147483647},
      {"-99999999999", -2147483648LL},
      {"99999999999999999999999999", 2147483647},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(SizeNumber(row.text), row.expected);
  }
}

// The limit typed on the size page against a source of a given size.
struct LimitCase {
  const char* name;
  const char* text;
  const char* unit;
  std::int64_t source_size;
  std::int64_t bytes;
  SizeLimitProblem problem;
};

void PrintTo(const LimitCase& row, std::ostream* out) { *out << row.name; }

// The 5 MB minimum applies only to the "MB" unit: "0" GB and 1 byte both pass. The unit is matched
// with case, so "4" with "mb" is 4 bytes. A limit equal to the source passes, and a source size of
// 0 makes any positive limit too large.
const LimitCase kLimitCases[] = {
    {"FiveMegabytes", "5", "MB", 10 * kMiB, 5 * kMiB, SizeLimitProblem::kNone},
    {"FourMegabytesIsTooSmall", "4", "MB", 10 * kMiB, 4 * kMiB, SizeLimitProblem::kBelowMinimum},
    {"ZeroMegabytesIsTooSmall", "0", "MB", 10 * kMiB, 0, SizeLimitProblem::kBelowMinimum},
    {"ZeroGigabytesIsALimitOfZero", "0", "GB", 10 * kGiB, 0, SizeLimitProblem::kNone},
    {"OneGigabyte", "1", "GB", 2 * kGiB, kGiB, SizeLimitProblem::kNone},
    {"BytesHaveNoMinimum", "1", "", 10 * kMiB, 1, SizeLimitProblem::kNone},
    {"EqualToTheSource", "200", "MB", 200 * kMiB, 200 * kMiB, SizeLimitProblem::kNone},
    {"OneMegabyteAboveTheSource", "201", "MB", 200 * kMiB, 201 * kMiB,
     SizeLimitProblem::kAboveSource},
    {"SourceSizeUnknown", "5", "MB", 0, 5 * kMiB, SizeLimitProblem::kAboveSource},
    {"ElevenNinesOfMegabytes", "99999999999", "MB", 10 * kGiB, 2147483647 * kMiB,
     SizeLimitProblem::kAboveSource},
    {"UnitCaseMatters", "4", "mb", 10 * kMiB, 4, SizeLimitProblem::kNone},
};

class SizeLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(SizeLimit, InBytesAndChecked) {
  const LimitCase& row = GetParam();
  const std::int64_t number = SizeNumber(row.text);
  EXPECT_EQ(SizeLimitBytes(number, row.unit), row.bytes);
  EXPECT_EQ(CheckSizeLimit(number, row.unit, row.source_size), row.problem);
}

INSTANTIATE_TEST_SUITE_P(Engines, SizeLimit, testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizeLimitMessage, NamesTheBoundBroken) {
  EXPECT_EQ(SizeLimitMessage(SizeLimitProblem::kBelowMinimum),
            "Please enter size greater than or equal to 5 MB");
  EXPECT_EQ(SizeLimitMessage(SizeLimitProblem::kAboveSource),
            "Please select file size less than original PST file size.");
  EXPECT_TRUE(SizeLimitMessage(SizeLimitProblem::kNone).isEmpty());
}

}  // namespace
}  // namespace engines
