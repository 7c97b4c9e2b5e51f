#pragma once

// The writes handed over to the writer thread and not yet written, and the
// buffers free for the caller to fill. No lock of its own: the caller and the
// writer thread share it under WriteBehind's.
//
// Invariant: pending_bytes_ is the sum of the sizes of the writes held, and a
// buffer handed over comes back as a spare only once its write is done.

#include <sys/uio.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

namespace pst::ndb {

class WriteQueue {
 public:
  using Buffer = std::unique_ptr<std::byte[]>;
  // Bytes written from where they lie, over part of a buffer: `owner` keeps
  // them alive and unchanged until they are written.
  struct Borrowed {
    std::size_t at;  // in the buffer
    std::span<const std::byte> bytes;
    std::shared_ptr<const void> owner;
  };
  struct Pending {
    Buffer buffer;                  // a buffer to give back once written, or
    std::vector<std::byte> copied;  // a few bytes of a small write
    std::size_t size;
    std::uint64_t offset;
    std::vector<Borrowed> borrowed;  // over the buffer, in order
    bool grows = false;              // writes nothing: makes the file `offset` bytes long
    const std::byte* data() const { return buffer ? buffer.get() : copied.data(); }
    // What it writes, piece by piece.
    std::vector<iovec> Pieces() const;
  };
  // Bytes the writes held put at `at` in a range of the file.
  struct Patch {
    std::size_t at;
    std::vector<std::byte> bytes;
  };

  // `buffers` spares of `buffer_size` bytes each.
  WriteQueue(std::size_t buffer_size, std::size_t buffers);

  void Push(Pending pending) {
    pending_bytes_ += pending.size;
    pending_.push_back(std::move(pending));
  }
  // A buffer's worth is held, or the caller has no spare left to fill: the
  // writer should wake. Short writes wait for more, so it wakes once for many.
  bool WorthWaking() const { return pending_bytes_ >= buffer_size_ || spares_.empty(); }
  bool has_spare() const { return !spares_.empty(); }
  // Requires: has_spare().
  Buffer TakeSpare();

  bool empty() const { return pending_.empty(); }
  // The oldest write. Stays put until PopFront, so it may be written unlocked.
  const Pending& front() const { return pending_.front(); }
  // Done with the oldest write: its buffer becomes a spare. Returns its
  // borrowed pieces, whose owners may free much: best let go of unlocked.
  std::vector<Borrowed> PopFront();

  // What the writes held put in [offset, offset + size), oldest first, so
  // that copied in order over the file's bytes they give what will stand there.
  std::vector<Patch> Overlaps(std::uint64_t offset, std::size_t size) const;

 private:
  const std::size_t buffer_size_;
  std::vector<Buffer> spares_;
  std::deque<Pending> pending_;  // in the order handed over
  std::size_t pending_bytes_ = 0;
};

}  // namespace pst::ndb
