// When a store's next commit is due: after enough bytes or time, and never
// sooner than a multiple of the last commit's own cost, on a clock the test
// sets.

#include "pst/messaging/commit_pacing.h"

#include <gtest/gtest.h>

namespace pst::messaging {
namespace {

using std::chrono::milliseconds;

TEST(CommitPacing, IsDueAfterEnoughBytesOrTimeSpacedByTheLastCommitsCost) {
  struct Row {
    const char* name;
    milliseconds last_cost;  // of the commit that ended at time 0
    milliseconds since;      // time 0 to the question
    std::uint64_t uncommitted_bytes;
    bool due;
  };
  constexpr std::uint64_t kBytes = CommitPacing::kBytes;
  const Row kRows[] = {
      {"little written, soon", milliseconds(1), milliseconds(10), 1000, false},
      {"enough written", milliseconds(1), milliseconds(10), kBytes, true},
      {"long enough since", milliseconds(1), CommitPacing::kInterval, 0, true},
      {"enough written, but the last commit was slow", milliseconds(100), milliseconds(799), kBytes,
       false},
      {"spaced by the slow commit's cost", milliseconds(100), milliseconds(800), kBytes, true},
      {"a slow commit spaces even a long interval", milliseconds(200),
       CommitPacing::kInterval + milliseconds(1), 0, false},
  };
  const CommitPacing::Clock::time_point start{};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    CommitPacing pacing(start);
    const auto end = start + milliseconds(5000);
    pacing.Committed(end - row.last_cost, end);
    EXPECT_EQ(pacing.Due(row.uncommitted_bytes, end + row.since), row.due);
  }
}

TEST(CommitPacing, CountsTheIntervalFromTheStoreOpening) {
  const CommitPacing::Clock::time_point opened{};
  const CommitPacing pacing(opened);
  EXPECT_FALSE(pacing.Due(0, opened + milliseconds(10)));
  EXPECT_TRUE(pacing.Due(0, opened + CommitPacing::kInterval));
}

}  // namespace
}  // namespace pst::messaging
