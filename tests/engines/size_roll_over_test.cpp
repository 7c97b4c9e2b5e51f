/*
 * Feeds SizeRollOver, the rule that decides where the size split closes one output file and opens
 * the next, with lists of message sizes, and checks which messages end up together. Split replays
 * the split's call order: MustCloseBefore before a message while a file is open, StartFile when
 * none is open, then Count after the message, where a true result closes the file. Each case gives
 * the limit, whether the file is ANSI, and the sizes in order.
 */
#include "engines/size_roll_over.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace engines {
namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;

// A run of messages through the rule as the size split feeds it: the files
// they end up in, each listed by its messages' positions.
using Files = std::vector<std::vector<int>>;

struct RollCase {
  const char* name;
  std::int64_t limit;
  bool ansi;
  std::vector<std::uint64_t> sizes;
  Files expected;
  // What the disk shows for a file, as a percentage of its counted total
  // (the format's own overhead).
  int disk_percent = 100;
};

void PrintTo(const RollCase& row, std::ostream* out) { *out << row.name; }

Files Split(const RollCase& row) {
  SizeRollOver rule(row.limit, row.ansi);
  Files files;
  bool open = false;
  for (int i = 0; i < static_cast<int>(row.sizes.size()); ++i) {
    const std::uint64_t size = row.sizes[i];
    // The second argument is what the disk would show: the counted total scaled by disk_percent,
    // so a value of 200 doubles it.
    if (open && rule.MustCloseBefore(size, rule.total() * row.disk_percent / 100)) open = false;
    if (!open) {
      rule.StartFile();
      files.emplace_back();
      open = true;
    }
    files.back().push_back(i);
    if (rule.Count(size)) open = false;
  }
  return files;
}

// A message joins the open file, and Count closes the file once the total passes the limit. With 4
// MiB messages under a 10 MiB limit the total goes to 8, then 12, so the third message closes the
// first file. A total exactly equal to the limit stays open, and a zero-size message does not
// close a file even at limit 0. ANSI files can also close before a message: with 1.5 GiB counted,
// the next 0.5 GiB opens a new file, and at 200% two 500 MiB messages already show 2000 MiB.
const RollCase kRollCases[] = {
    {"ThirdFourMegabyteMessagePassesTenMegabytes",
     10 * kMiB,
     false,
     {4 * kMiB, 4 * kMiB, 4 * kMiB, 4 * kMiB, 4 * kMiB},
     {{0, 1, 2}, {3, 4}}},
    {"TotalEqualToTheLimitKeepsTheFileOpen",
     10 * kMiB,
     false,
     {5 * kMiB, 5 * kMiB, 1, 3 * kMiB},
     {{0, 1, 2}, {3}}},
    {"OneByteOverTheLimitClosesTheFile",
     10 * kMiB,
     false,
     {5 * kMiB, 5 * kMiB + 1, 1},
     {{0, 1}, {2}}},
    {"MessageLargerThanTheLimitJoinsTheOpenFileAndClosesIt",
     10 * kMiB,
     false,
     {1 * kMiB, 11 * kMiB, 1 * kMiB},
     {{0, 1}, {2}}},
    {"MessageExactlyAtTheLimitJoinsTheOpenFile",
     10 * kMiB,
     false,
     {1, 10 * kMiB, 1},
     {{0, 1}, {2}}},
    {"LargeMessageFirst", 10 * kMiB, false, {20 * kMiB, 1}, {{0}, {1}}},
    {"EmptyMessagesShareAFile", 5 * kMiB, false, {0, 0, 0}, {{0, 1, 2}}},
    {"LimitZeroClosesAfterEachMessageThatHasASize",
     0,
     false,
     {1, 2, 0, 3, 4},
     {{0}, {1}, {2, 3}, {4}}},
    {"AnsiMessageLargerThanTheLimitJoinsTheOpenFile",
     10 * kMiB,
     true,
     {1 * kMiB, 11 * kMiB, 1 * kMiB},
     {{0, 1}, {2}}},
    {"SizeOfAllOnesCountsUnsigned", 5 * kMiB, false, {0xFFFFFFFFu, 1}, {{0}, {1}}},
    {"UnicodeFileGrowsPastTwoGibibytes",
     3 * static_cast<std::int64_t>(kGiB),
     false,
     {kGiB, kGiB, kGiB, 1},
     {{0, 1, 2, 3}}},
    {"AnsiFileClosesBeforeItsFormatLimit",
     3 * static_cast<std::int64_t>(kGiB),
     true,
     {kGiB, kGiB / 2, kGiB / 2, 1},
     {{0, 1}, {2, 3}}},
    {"AnsiFileLargerOnDiskThanCountedClosesEarlier",
     3 * static_cast<std::int64_t>(kGiB),
     true,
     {500 * kMiB, 500 * kMiB, 500 * kMiB},
     {{0, 1}, {2}},
     200},
    {"AnsiLimitBelowTheCapWorksAsUnicode",
     10 * kMiB,
     true,
     {4 * kMiB, 4 * kMiB, 4 * kMiB, 4 * kMiB},
     {{0, 1, 2}, {3}}},
};

class RollOver : public testing::TestWithParam<RollCase> {};

TEST_P(RollOver, PutsMessagesIntoFiles) { EXPECT_EQ(Split(GetParam()), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(Engines, RollOver, testing::ValuesIn(kRollCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engines
