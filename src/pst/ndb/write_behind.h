#pragma once

// Writes a file's full buffers on a thread of its own, so that building the
// next blocks goes on while the kernel copies the last ones in. Writes keep
// the order they were handed over in, so a header handed over after its
// blocks reaches the file after them.
//
// Invariant: once a write has failed, nothing handed over after it is written,
// and every later call that reports failures reports that one.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "pst/ndb/write_queue.h"

namespace pst::ndb {

class WriteBehind {
 public:
  using Buffer = WriteQueue::Buffer;
  using Borrowed = WriteQueue::Borrowed;

  // Borrows `fd`, which must stay open until this is destroyed. Buffers
  // handed over and back are `buffer_size` bytes.
  WriteBehind(int fd, std::filesystem::path path, std::size_t buffer_size);
  // Waits for the writes handed over; a failure among them is lost (see Drain).
  ~WriteBehind();
  WriteBehind(const WriteBehind&) = delete;
  WriteBehind& operator=(const WriteBehind&) = delete;

  // Hands over `size` bytes of `buffer` to be written at `offset`, the
  // borrowed bytes in place of what the buffer holds there, and returns an
  // empty buffer to fill next, once one is free. Throws kIo for an earlier
  // write that failed: nothing handed over after a failure is written.
  Buffer Submit(Buffer buffer, std::size_t size, std::uint64_t offset,
                std::vector<Borrowed> borrowed = {});
  // Has the file made `size` bytes long, in order with the writes, without
  // waiting: done here, it would wait for the write under way.
  void SubmitGrow(std::uint64_t size);
  // Hands over a copy of a few `bytes` to be written at `offset`, without waiting.
  void SubmitCopy(std::span<const std::byte> bytes, std::uint64_t offset);
  // Reads [offset, offset + out.size()) with `read`, as it stands once the
  // writes handed over are done, without waiting for them.
  void ReadThrough(std::uint64_t offset, std::span<std::byte> out,
                   const std::function<void()>& read);
  // Waits until everything handed over is written. Throws kIo on failure.
  void Drain();
  // Throws kIo for a write that has failed already.
  void ThrowIfFailed();
  // Waits until everything handed over is written, or dropped after a failed
  // write, and reports nothing: for bytes dropped anyway (a rollback). A
  // failure is never forgotten: whatever may report it later does, for the
  // bytes after it never reached the file.
  void Wait();

 private:
  void Run();
  void Write(const WriteQueue::Pending& pending);
  void NoteFailure(int error);
  void WaitIdle(std::unique_lock<std::mutex>& lock);
  void ThrowIfFailedLocked();

  const int fd_;
  const std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  WriteQueue queue_;  // under mutex_; its front write is being written
  bool stopping_ = false;
  int failed_errno_ = 0;
  std::uint64_t unsynced_ = 0;  // bytes written since the disk was last asked to write
  std::thread thread_;
};

}  // namespace pst::ndb
