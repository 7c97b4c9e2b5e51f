#pragma once

// A window read ahead of a run of small adjacent reads (the pages and tables
// of one message), so that the run costs few calls; it grows the longer the
// run goes on. Scattered reads, and large ones, are left to go straight.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pst::ndb {

// Invariant: the window holds what the file holds over
// [window_offset_, + window_.size()): the file calls Forget for every write.
class ReadAhead {
 public:
  // Reads `out.size()` bytes of the file at the offset given.
  using Fill = std::function<void(std::uint64_t, std::span<std::byte>)>;

  // The range from the window, refilled with `fill` (never past
  // `file_size`) for a run of adjacent reads; nullopt when the read should
  // go straight to the file.
  std::optional<std::span<const std::byte>> Serve(std::uint64_t offset, std::size_t count,
                                                  std::uint64_t file_size, const Fill& fill);
  // Copies what part of the range starting at `offset` the window holds
  // into the start of `out`; returns how many bytes that is.
  std::size_t CopyHeld(std::uint64_t offset, std::span<std::byte> out) const;
  // Drops the window when [offset, + count) is written over.
  void Forget(std::uint64_t offset, std::size_t count);

 private:
  std::vector<std::byte> window_;
  std::uint64_t window_offset_ = 0;
  std::uint64_t last_read_end_ = ~std::uint64_t{0};
  std::size_t run_ = 0;  // adjacent reads in a row
};

}  // namespace pst::ndb
