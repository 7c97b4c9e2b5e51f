#include "engines/size_roll_over.h"

#include <algorithm>

namespace engines {

void SizeRollOver::StartFile() {
  m_nCurrentPstSize = 0;
  messages_ = 0;
}

bool SizeRollOver::ExceedsLimit(std::uint64_t bytes) const {
  return limit_ < 0 || bytes > static_cast<std::uint64_t>(limit_);
}

bool SizeRollOver::MustCloseBefore(std::uint64_t size, std::uint64_t file_bytes) const {
  if (messages_ == 0 || !ansi_) return false;
  // The larger of what the disk shows and what was counted, so that neither
  // uncommitted writes nor a file that grew faster than its messages slip by.
  const std::uint64_t projected = std::max(file_bytes, m_nCurrentPstSize) + size;
  return projected > kAnsiFileBytes - kAnsiHeadroom;
}

bool SizeRollOver::Count(std::uint64_t size) {
  m_nCurrentPstSize += size;
  ++messages_;
  return ExceedsLimit(m_nCurrentPstSize);
}

}  // namespace engines
