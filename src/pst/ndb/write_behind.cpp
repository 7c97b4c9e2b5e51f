#include "pst/ndb/write_behind.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "pst/error.h"

namespace pst::ndb {
namespace {

// Small enough that a finished file's sync finds little left to write: a
// split into many files waits for that once per file (down from 4 MB, a split
// into one file per folder waited a quarter less).
constexpr std::uint64_t kWritebackBytes = 1 << 20;
// Buffers the caller may fill ahead of the writer: enough to ride out a
// burst (a run of large values written as stored; with four, a copy waited
// for the writer a tenth of its time), few enough to keep memory small.
constexpr std::size_t kBuffersInFlight = 8;

}  // namespace

WriteBehind::WriteBehind(int fd, std::filesystem::path path, std::size_t buffer_size)
    : fd_(fd), path_(std::move(path)), queue_(buffer_size, kBuffersInFlight) {
  thread_ = std::thread([this] { Run(); });
}

WriteBehind::~WriteBehind() {
  {
    std::unique_lock lock(mutex_);
    WaitIdle(lock);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

WriteBehind::Buffer WriteBehind::Submit(Buffer buffer, std::size_t size, std::uint64_t offset,
                                        std::vector<Borrowed> borrowed) {
  std::ranges::sort(borrowed, {}, &Borrowed::at);
  std::unique_lock lock(mutex_);
  ThrowIfFailedLocked();
  queue_.Push({std::move(buffer), {}, size, offset, std::move(borrowed)});
  if (queue_.WorthWaking()) changed_.notify_all();
  changed_.wait(lock, [&] { return queue_.has_spare(); });
  return queue_.TakeSpare();
}

void WriteBehind::SubmitGrow(std::uint64_t size) {
  std::lock_guard lock(mutex_);
  ThrowIfFailedLocked();
  queue_.Push({nullptr, {}, 0, size, {}, true});
}

void WriteBehind::SubmitCopy(std::span<const std::byte> bytes, std::uint64_t offset) {
  std::lock_guard lock(mutex_);
  ThrowIfFailedLocked();
  // The writer is not woken for a few bytes: a full buffer or a wait does it.
  queue_.Push({nullptr, {bytes.begin(), bytes.end()}, bytes.size(), offset, {}});
}

void WriteBehind::ReadThrough(std::uint64_t offset, std::span<std::byte> out,
                              const std::function<void()>& read) {
  // What the writes handed over put in the range, copied before the file is
  // read: a write that ends meanwhile may or may not show in what is read.
  std::vector<WriteQueue::Patch> patches;
  {
    std::lock_guard lock(mutex_);
    patches = queue_.Overlaps(offset, out.size());
  }
  read();
  for (const WriteQueue::Patch& patch : patches)
    std::copy(patch.bytes.begin(), patch.bytes.end(),
              out.begin() + static_cast<std::ptrdiff_t>(patch.at));
}

void WriteBehind::Drain() {
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
  ThrowIfFailedLocked();
}

void WriteBehind::ThrowIfFailed() {
  std::lock_guard lock(mutex_);
  ThrowIfFailedLocked();
}

void WriteBehind::Wait() {
  std::unique_lock lock(mutex_);
  WaitIdle(lock);
}

void WriteBehind::WaitIdle(std::unique_lock<std::mutex>& lock) {
  changed_.notify_all();
  changed_.wait(lock, [&] { return queue_.empty(); });
}

void WriteBehind::ThrowIfFailedLocked() {
  if (failed_errno_ == 0) return;
  throw Error(IoErrorKind(failed_errno_),
              "cannot write " + path_.string() + ": " + std::strerror(failed_errno_));
}

void WriteBehind::NoteFailure(int error) {
  std::lock_guard lock(mutex_);
  failed_errno_ = error;
}

void WriteBehind::Run() {
  pthread_setname_np(pthread_self(), "pst-writer");  // for profiles and debuggers
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return !queue_.empty() || stopping_; });
    if (queue_.empty()) return;
    const WriteQueue::Pending& next = queue_.front();  // stays put: only this thread pops
    const bool write = failed_errno_ == 0;
    lock.unlock();
    if (write) Write(next);
    lock.lock();
    std::vector<Borrowed> written = queue_.PopFront();
    changed_.notify_all();
    lock.unlock();
    written.clear();  // their owners may free much: not while the caller waits
    lock.lock();
  }
}

void WriteBehind::Write(const WriteQueue::Pending& pending) {
  if (pending.grows) {
    if (::ftruncate(fd_, static_cast<off_t>(pending.offset)) != 0) NoteFailure(errno);
    return;
  }
  std::vector<iovec> pieces = pending.Pieces();
  std::size_t next = 0;  // the first piece not written whole
  std::uint64_t offset = pending.offset;
  while (next < pieces.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(pieces.size() - next, IOV_MAX));
    const ssize_t put = ::pwritev(fd_, &pieces[next], count, static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put < 0) {
      NoteFailure(errno);
      return;
    }
    offset += static_cast<std::uint64_t>(put);
    for (auto left = static_cast<std::size_t>(put); left > 0;) {
      const std::size_t taken = std::min(left, pieces[next].iov_len);
      pieces[next].iov_base = static_cast<std::byte*>(pieces[next].iov_base) + taken;
      pieces[next].iov_len -= taken;
      left -= taken;
      if (pieces[next].iov_len == 0) ++next;
    }
  }
  // Every few megabytes the disk writing starts, without waiting: the next
  // sync then finds little left to wait for.
  unsynced_ += pending.size;
  if (unsynced_ >= kWritebackBytes) {
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    unsynced_ = 0;
  }
}

}  // namespace pst::ndb
