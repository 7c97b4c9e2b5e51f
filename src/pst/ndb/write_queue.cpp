/*
 * Moves buffers between the spare list and the pending deque, finds what pending writes put over a
 * file range, and splits one write into iovecs around its borrowed pieces.
 */
#include "pst/ndb/write_queue.h"

#include <algorithm>
#include <utility>

namespace pst::ndb {

WriteQueue::WriteQueue(std::size_t buffer_size, std::size_t buffers) : buffer_size_(buffer_size) {
  for (std::size_t i = 0; i < buffers; ++i)
    spares_.push_back(std::make_unique_for_overwrite<std::byte[]>(buffer_size));
}

WriteQueue::Buffer WriteQueue::TakeSpare() {
  // Takes the most recently returned spare; the list must not be empty.
  Buffer next = std::move(spares_.back());
  spares_.pop_back();
  return next;
}

std::vector<WriteQueue::Borrowed> WriteQueue::PopFront() {
  Pending& done = pending_.front();
  pending_bytes_ -= done.size;
  // A write of copied bytes has no buffer to return.
  if (done.buffer) spares_.push_back(std::move(done.buffer));
  std::vector<Borrowed> borrowed = std::move(done.borrowed);
  pending_.pop_front();
  return borrowed;
}

std::vector<WriteQueue::Patch> WriteQueue::Overlaps(std::uint64_t offset, std::size_t size) const {
  std::vector<Patch> patches;
  auto patch = [&](std::uint64_t start, std::span<const std::byte> bytes) {
    // Clips a piece to the asked range: asking [100, 200) of 100 bytes at 150 gives from 150 and
    // to 200, so a patch at 50 of 50 bytes.
    const std::uint64_t from = std::max(offset, start);
    const std::uint64_t to = std::min(offset + size, start + bytes.size());
    if (from >= to) return;
    const std::byte* source = bytes.data() + (from - start);
    patches.push_back({static_cast<std::size_t>(from - offset), {source, source + (to - from)}});
  };
  for (const Pending& pending : pending_) {
    patch(pending.offset, {pending.data(), pending.size});
    // Borrowed pieces follow their write's own bytes, so applied in order they replace the buffer
    // bytes beneath them.
    for (const Borrowed& piece : pending.borrowed) patch(pending.offset + piece.at, piece.bytes);
  }
  return patches;
}

std::vector<iovec> WriteQueue::Pending::Pieces() const {
  std::vector<iovec> pieces;
  auto add = [&](const std::byte* bytes, std::size_t count) {
    if (count > 0) pieces.push_back({const_cast<std::byte*>(bytes), count});
  };
  std::size_t at = 0;
  for (const Borrowed& piece : borrowed) {
    // Buffer bytes up to the next borrowed piece; zero-length gaps are skipped.
    add(data() + at, piece.at - at);
    add(piece.bytes.data(), piece.bytes.size());
    at = piece.at + piece.bytes.size();
  }
  add(data() + at, size - at);
  return pieces;
}

}  // namespace pst::ndb
