#pragma once

// The bytes written to a file and not yet handed over to be written: one run
// of adjacent blocks gathered in a buffer (each built where it is written),
// with borrowed bytes written in place of parts of it, so that the run
// reaches the disk as one large write.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pst/ndb/write_behind.h"

namespace pst::ndb {

// Invariant: the run is [offset, + size) within kCapacity bytes, and a range
// handed out as room lies inside it and meets no borrowed bytes; the run is
// only continued across bytes never handed over to be written, which it zeroes
// (never written bytes read as zeros, so the file reads the same).
class WriteBuffer {
 public:
  static constexpr std::size_t kCapacity = 1 << 20;
  // The longest run of never written bytes the run is continued across.
  static constexpr std::uint64_t kLongestGap = 64 << 10;

  // Bytes at or past `written_end` were never written.
  explicit WriteBuffer(std::uint64_t written_end) : written_end_(written_end) {}

  bool empty() const { return size_ == 0; }
  // Whether [offset, + count) meets the run.
  bool Overlaps(std::uint64_t offset, std::size_t count) const {
    return size_ > 0 && offset < offset_ + size_ && offset + count > offset_;
  }
  // The room for `count` bytes at `offset` when the run already spans it, or
  // when it continues the run past a short gap of never written bytes (the
  // map page of a new region), which it zeroes; nullopt when it does neither.
  std::optional<std::span<std::byte>> Room(std::uint64_t offset, std::size_t count) {
    // Bytes written over borrowed ones go in a run of their own, after them.
    if (size_ == 0 || offset < offset_ || OverlapsBorrowed(offset, count)) return std::nullopt;
    const std::uint64_t end = offset_ + size_;
    if (offset + count <= end) return std::span(bytes_.get() + (offset - offset_), count);
    if (offset < end) return std::nullopt;
    const bool gap_never_written =
        offset == end || (end >= written_end_ && offset - end <= kLongestGap);
    if (!gap_never_written || offset + count - offset_ > kCapacity) return std::nullopt;
    std::memset(bytes_.get() + size_, 0, offset - end);
    size_ = offset + count - offset_;
    return std::span(bytes_.get() + (offset - offset_), count);
  }
  // Starts a new run with room for `count` bytes at `offset`.
  // Requires: empty(), count <= kCapacity.
  std::span<std::byte> Start(std::uint64_t offset, std::size_t count);
  // Has `bytes` written at `offset` in place of the run's bytes there (see
  // WriteBehind::Borrowed). Requires: the run spans [offset, + bytes.size()).
  void Borrow(std::uint64_t offset, std::span<const std::byte> bytes,
              std::shared_ptr<const void> owner);
  // Bytes before `end` were handed over to be written past the run.
  void NoteWrittenUpTo(std::uint64_t end) { written_end_ = std::max(written_end_, end); }
  // Hands the run over to `writer`, leaving it empty. Throws kIo as
  // WriteBehind::Submit does (the run is dropped then).
  void HandOver(WriteBehind& writer);
  // Forgets the run: it is never written.
  void Drop();

 private:
  bool OverlapsBorrowed(std::uint64_t offset, std::size_t count) const {
    return std::ranges::any_of(borrowed_, [&](const WriteBehind::Borrowed& piece) {
      const std::uint64_t start = offset_ + piece.at;
      return offset < start + piece.bytes.size() && offset + count > start;
    });
  }

  std::unique_ptr<std::byte[]> bytes_;  // kCapacity bytes once a run started
  std::size_t size_ = 0;
  std::uint64_t offset_ = 0;
  std::vector<WriteBehind::Borrowed> borrowed_;  // by their place in the run
  std::uint64_t written_end_;                    // see the constructor
};

}  // namespace pst::ndb
