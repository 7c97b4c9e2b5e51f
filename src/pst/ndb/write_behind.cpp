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
    : fd_(fd), path_(std::move(path)), buffer_size_(buffer_size) {
  for (std::size_t i = 0; i < kBuffersInFlight; ++i)
    spares_.push_back(std::make_unique_for_overwrite<std::byte[]>(buffer_size));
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
  pending_.push_back({std::move(buffer), {}, size, offset, std::move(borrowed)});
  pending_bytes_ += size;
  // A short buffer (a commit's last bytes) waits for more, so that the writer
  // wakes once for many of them.
  if (pending_bytes_ >= buffer_size_ || spares_.empty()) changed_.notify_all();
  changed_.wait(lock, [&] { return !spares_.empty(); });
  Buffer next = std::move(spares_.back());
  spares_.pop_back();
  return next;
}

void WriteBehind::SubmitGrow(std::uint64_t size) {
  std::lock_guard lock(mutex_);
  ThrowIfFailedLocked();
  pending_.push_back({nullptr, {}, 0, size, {}, true});
}

void WriteBehind::SubmitCopy(std::span<const std::byte> bytes, std::uint64_t offset) {
  std::lock_guard lock(mutex_);
  ThrowIfFailedLocked();
  // The writer is not woken for a few bytes: a full buffer or a wait does it.
  pending_.push_back({nullptr, {bytes.begin(), bytes.end()}, bytes.size(), offset, {}});
  pending_bytes_ += bytes.size();
}

void WriteBehind::ReadThrough(std::uint64_t offset, std::span<std::byte> out,
                              const std::function<void()>& read) {
  // What the writes handed over put in the range, copied before the file is
  // read: a write that ends meanwhile may or may not show in what is read.
  struct Patch {
    std::size_t at;
    std::vector<std::byte> bytes;
  };
  std::vector<Patch> patches;
  {
    std::lock_guard lock(mutex_);
    auto patch = [&](std::uint64_t start, std::span<const std::byte> bytes) {
      const std::uint64_t from = std::max(offset, start);
      const std::uint64_t to = std::min(offset + out.size(), start + bytes.size());
      if (from >= to) return;
      const std::byte* source = bytes.data() + (from - start);
      patches.push_back({static_cast<std::size_t>(from - offset), {source, source + (to - from)}});
    };
    for (const Pending& pending : pending_) {
      patch(pending.offset, {pending.data(), pending.size});
      for (const Borrowed& piece : pending.borrowed) patch(pending.offset + piece.at, piece.bytes);
    }
  }
  read();
  for (const Patch& patch : patches)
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
  changed_.wait(lock, [&] { return pending_.empty(); });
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
    changed_.wait(lock, [&] { return !pending_.empty() || stopping_; });
    if (pending_.empty()) return;
    const Pending& next = pending_.front();  // stays put: only this thread pops
    const bool write = failed_errno_ == 0;
    lock.unlock();
    if (write) Write(next);
    lock.lock();
    pending_bytes_ -= pending_.front().size;
    if (pending_.front().buffer) spares_.push_back(std::move(pending_.front().buffer));
    std::vector<Borrowed> written = std::move(pending_.front().borrowed);
    pending_.pop_front();
    changed_.notify_all();
    lock.unlock();
    written.clear();  // their owners may free much: not while the caller waits
    lock.lock();
  }
}

std::vector<iovec> WriteBehind::Pieces(const Pending& pending) {
  std::vector<iovec> pieces;
  auto add = [&](const std::byte* data, std::size_t size) {
    if (size > 0) pieces.push_back({const_cast<std::byte*>(data), size});
  };
  std::size_t at = 0;
  for (const Borrowed& piece : pending.borrowed) {
    add(pending.data() + at, piece.at - at);
    add(piece.bytes.data(), piece.bytes.size());
    at = piece.at + piece.bytes.size();
  }
  add(pending.data() + at, pending.size - at);
  return pieces;
}

void WriteBehind::Write(const Pending& pending) {
  if (pending.grows) {
    if (::ftruncate(fd_, static_cast<off_t>(pending.offset)) != 0) NoteFailure(errno);
    return;
  }
  std::vector<iovec> pieces = Pieces(pending);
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
