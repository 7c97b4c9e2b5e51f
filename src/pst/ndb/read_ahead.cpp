/*
 * Serves small reads from a window of bytes filled ahead of them. Serve counts adjacent reads in
 * run_, answers any read that lies inside the window, and from the third read of a run refills the
 * window at the read's offset. CopyHeld copies out what the window already holds, and Forget
 * empties it when a write overlaps it.
 */
#include "pst/ndb/read_ahead.h"

#include <algorithm>
#include <cstring>

namespace pst::ndb {
namespace {

constexpr std::size_t kReadAheadStart = 16 << 10;
constexpr std::size_t kReadAheadSteps = 4;  // up to 256 KiB
constexpr std::uint64_t kRunGap = 16 << 10;

}  // namespace

std::optional<std::span<const std::byte>> ReadAhead::Serve(std::uint64_t offset, std::size_t count,
                                                           std::uint64_t file_size,
                                                           const Fill& fill) {
  // A short skip forward (a block of another node between two of this
  // message's) still continues the run.
  const bool continues = offset >= last_read_end_ && offset - last_read_end_ <= kRunGap;
  // A read that does not continue the run resets the count to 0, so scattered reads never reach
  // the refill below.
  run_ = continues ? run_ + 1 : 0;
  last_read_end_ = offset + count;
  if (offset >= window_offset_ && offset + count <= window_offset_ + window_.size()) {
    return std::span<const std::byte>(window_).subspan(offset - window_offset_, count);
  }
  // The window doubles with each step of the run: run 2 gives 64 KiB, run 3 gives 128 KiB, and run
  // 4 or more stays at 256 KiB.
  const std::size_t ahead = kReadAheadStart << std::min<std::size_t>(run_, kReadAheadSteps);
  if (run_ < 2 || count >= kReadAheadStart) return std::nullopt;
  window_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(ahead, file_size - offset)));
  window_offset_ = offset;
  fill(offset, window_);
  return std::span<const std::byte>(window_).first(count);
}

std::size_t ReadAhead::CopyHeld(std::uint64_t offset, std::span<std::byte> out) const {
  // An empty window holds nothing, so this returns 0.
  if (offset < window_offset_ || offset >= window_offset_ + window_.size()) return 0;
  const std::size_t have =
      std::min<std::size_t>(out.size(), window_offset_ + window_.size() - offset);
  std::memcpy(out.data(), window_.data() + (offset - window_offset_), have);
  return have;
}

void ReadAhead::Forget(std::uint64_t offset, std::size_t count) {
  // Half-open ranges overlap when each starts before the other ends, so a write ending exactly at
  // window_offset_ leaves the window alone.
  if (offset < window_offset_ + window_.size() && offset + count > window_offset_) {
    window_.clear();  // what was read ahead is no longer what the file holds
  }
}

}  // namespace pst::ndb
