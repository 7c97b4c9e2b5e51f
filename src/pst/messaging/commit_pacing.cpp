/*
 * Decides when a commit is due from the end time and cost of the last commit, which Committed
 * records.
 */
#include "pst/messaging/commit_pacing.h"

namespace pst::messaging {

bool CommitPacing::Due(std::uint64_t uncommitted_bytes, Clock::time_point now) const {
  const auto since = now - last_;
  // Example: a commit that took 100 ms blocks the next one for 800 ms, even when kBytes are
  // already pending.
  if (since < kSpacing * last_cost_) return false;
  return uncommitted_bytes >= kBytes || since >= kInterval;
}

void CommitPacing::Committed(Clock::time_point start, Clock::time_point end) {
  last_ = end;
  last_cost_ = end - start;
}

}  // namespace pst::messaging
