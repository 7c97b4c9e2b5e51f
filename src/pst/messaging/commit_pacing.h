#pragma once

// When a store's next commit is due: once kBytes are written or kInterval
// has passed since the last, so commits stay a small share of the work and
// a kill loses little; and not before kSpacing times the last commit's own
// cost has passed, which keeps their share bounded however the file grows.

#include <chrono>
#include <cstdint>

namespace pst::messaging {

// Invariant: no commit is due sooner than kSpacing times the last one's cost
// after it.
class CommitPacing {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::uint64_t kBytes = 8 << 20;
  static constexpr std::chrono::milliseconds kInterval{500};
  static constexpr int kSpacing = 8;

  explicit CommitPacing(Clock::time_point now = Clock::now()) : last_(now) {}

  bool Due(std::uint64_t uncommitted_bytes, Clock::time_point now = Clock::now()) const;
  // A commit begun at `start` ended at `end`.
  void Committed(Clock::time_point start, Clock::time_point end = Clock::now());

 private:
  Clock::time_point last_;
  Clock::duration last_cost_{};
};

}  // namespace pst::messaging
