/*
 * Wraps a POSIX descriptor for the store. Reads are checked against the logical size, served from
 * the read-ahead where possible, and otherwise read with pread or through the WriteBehind writer,
 * which may still hold bytes bound for the disk. Writes gather into one buffered run; small writes
 * away from the run and writes too big for the buffer bypass it. Flush hands the run to the
 * writer, Drain waits for the writer, and Sync adds fdatasync. Any read overlapping buffered bytes
 * flushes them first. The first failure is kept in sync_ and thrown again by Drain and Sync.
 */
#include "pst/ndb/file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "pst/error.h"
#include "pst/ndb/file_naming.h"
#include "pst/ndb/heap_tuning.h"

namespace pst::ndb {
namespace {

// Straight writes up to this size are copied to the writer; larger ones wait for the writer to
// drain and are written synchronously.
constexpr std::size_t kStraightWrite = 4 << 10;

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path) {
  throw Error(IoErrorKind(errno), what + " " + path.string() + ": " + std::strerror(errno));
}

int OpenOrThrow(const std::filesystem::path& path, int flags, const char* what) {
  // O_CLOEXEC keeps the descriptor out of any program this process execs.
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);  // less the umask
  if (fd < 0) ThrowIo(what, path);
  return fd;
}

// Reads until `out` is full or the file ends; returns the bytes read.
std::size_t ReadUpTo(int fd, std::uint64_t offset, std::span<std::byte> out,
                     const std::filesystem::path& path) {
  std::size_t done = 0;
  while (done < out.size()) {
    const ssize_t got =
        ::pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
    // Interrupted reads are retried, and short reads continue from where they stopped; only a
    // zero-byte read ends the loop early.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) ThrowIo("cannot read", path);
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::uint64_t SizeOf(int fd, const std::filesystem::path& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) ThrowIo("cannot read the size of", path);
  return static_cast<std::uint64_t>(info.st_size);
}

void RequireBelowEnd(std::uint64_t offset, std::size_t count, std::uint64_t size,
                     const char* what) {
  // Written this way so that offset + count cannot overflow: offset > size is tested first, so
  // size - offset never wraps. With size 100, offset 90 and count 20, 20 > 10 throws.
  if (offset > size || count > size - offset) {
    throw Error(ErrorKind::kCorrupt,
                std::string("a reference to a ") + what + " points past the end of the file",
                At{.offset = offset});
  }
}

// Past the end on disk lie bytes still on their way there, or never written,
// when writes are `pending`: those read as zeros.
void ReadFromDisk(int fd, std::uint64_t offset, std::span<std::byte> out,
                  const std::filesystem::path& path, bool pending) {
  const std::size_t done = ReadUpTo(fd, offset, out, path);
  if (done == out.size()) return;
  // With no writes pending, a short read means the file is shorter than its references.
  if (!pending)
    throw Error(ErrorKind::kCorrupt, "the file ends early", At{.offset = offset + done});
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::byte{0});
}

// Reads past the write buffer, as the file stands once the writes handed
// over to `writer` (if any) are done.
void ReadNow(int fd, WriteBehind* writer, std::uint64_t offset, std::span<std::byte> out,
             const std::filesystem::path& path) {
  if (writer) {
    // The writer serves what it still holds and otherwise calls back to read the disk, with
    // pending set so gaps read as zeros.
    writer->ReadThrough(offset, out, [&] { ReadFromDisk(fd, offset, out, path, true); });
  } else {
    ReadFromDisk(fd, offset, out, path, false);
  }
}

// Writes all of `bytes` at `offset`; false (with errno) when it cannot.
bool WriteNow(int fd, std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (put < 0 && errno == EINTR) continue;
    // Interrupted writes are retried, short writes continue, and other errors leave errno for the
    // caller.
    if (put < 0) return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace

File::File(int fd, FileName name, bool writable)
    : fd_(fd),
      name_(std::move(name)),
      writable_(writable),
      size_(SizeOf(fd, name_.path())),
      buffer_(size_) {
  KeepLargeBuffersInHeap();
}

File::~File() {
  // Gathered bytes are handed over on close; any error is swallowed here.
  if (writable_) {
    try {
      Flush();
    } catch (const Error&) {
      // A destructor cannot report; a commit that mattered has synced already.
    }
  }
  writer_.reset();  // its last write ends before the file closes
  ::close(fd_);
}

std::unique_ptr<File> File::OpenForReading(const std::filesystem::path& path) {
  const int fd = OpenOrThrow(path, O_RDONLY, "cannot open");
  return std::unique_ptr<File>(new File(fd, FileName(path), false));
}

std::unique_ptr<File> File::OpenAgain() const {
  assert(!writable_);
  // The same open file (by descriptor, not by name): positioned reads share no offset.
  const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) ThrowIo("cannot open again", path());
  return std::unique_ptr<File>(new File(fd, FileName(path()), false));
}

std::unique_ptr<File> File::Create(const std::filesystem::path& path) {
  // O_TRUNC empties a file that already exists.
  const int fd = OpenOrThrow(path, O_RDWR | O_CREAT | O_TRUNC, "cannot create");
  return std::unique_ptr<File>(new File(fd, FileName(path), true));
}

std::unique_ptr<File> File::CreateBeside(const std::filesystem::path& path, TemporaryNames* names) {
  const NewFile created = CreateUnnamed(path);
  return std::unique_ptr<File>(new File(created.fd, FileName(created, path, names), true));
}

void File::ReopenForWriting() {
  if (writable_) return;
  // The new descriptor is opened before the old one is closed, so a failure leaves this File
  // reading as before.
  const int fd = OpenOrThrow(path(), O_RDWR, "cannot open for writing");
  ::close(fd_);
  fd_ = fd;
  writable_ = true;
}

void File::Read(std::uint64_t offset, std::span<std::byte> out, const char* what) {
  // This may flush gathered bytes that overlap the range, so the read sees them.
  RequireInFile(offset, out.size(), what);
  if (out.empty()) return;
  if (const auto ahead = FromReadAhead(offset, out.size())) {
    std::memcpy(out.data(), ahead->data(), out.size());
    return;
  }
  ReadStraight(offset, out);
}

std::span<const std::byte> File::View(std::uint64_t offset, std::size_t count, const char* what) {
  RequireInFile(offset, count, what);
  if (count == 0) return {};
  if (const auto ahead = FromReadAhead(offset, count)) return *ahead;
  // The span points into view_, which the next View call resizes and overwrites.
  view_.resize(count);
  ReadStraight(offset, view_);
  return view_;
}

void File::ReadStraight(std::uint64_t offset, std::span<std::byte> out) {
  // A stream's first blocks often came in with the read ahead of the node
  // before it: those bytes are not read again.
  const std::size_t have = read_ahead_.CopyHeld(offset, out);
  ReadNow(fd_, writer_.get(), offset + have, out.subspan(have), path());
}

void File::RequireInFile(std::uint64_t offset, std::size_t count, const char* what) {
  RequireBelowEnd(offset, count, size_, what);
  if (buffer_.Overlaps(offset, count)) Flush();
}

void File::ReadShared(std::uint64_t offset, std::span<std::byte> out, const char* what) const {
  // Being const, this skips the read-ahead and never flushes; it reads the disk alone, with gaps
  // zero-filled only if a writer exists.
  assert(!writable_);
  RequireBelowEnd(offset, out.size(), size_, what);
  ReadFromDisk(fd_, offset, out, path(), writer_ != nullptr);
}

std::optional<std::span<const std::byte>> File::FromReadAhead(std::uint64_t offset,
                                                              std::size_t count) {
  return read_ahead_.Serve(offset, count, size_,
                           [this](std::uint64_t at, std::span<std::byte> out) {
                             // A read-ahead fill must also see gathered bytes, so overlapping ones
                             // are handed over first.
                             if (buffer_.Overlaps(at, out.size())) Flush();
                             ReadNow(fd_, writer_.get(), at, out, path());
                           });
}

std::vector<std::byte> File::Read(std::uint64_t offset, std::size_t count, const char* what) {
  std::vector<std::byte> bytes(count);
  Read(offset, bytes, what);
  return bytes;
}

void File::Write(std::uint64_t offset, std::span<const std::byte> bytes) {
  // Dropping read-ahead copies of this range keeps stale bytes from being served later.
  read_ahead_.Forget(offset, bytes.size());
  if (const auto room = buffer_.Room(offset, bytes.size())) {
    std::copy(bytes.begin(), bytes.end(), room->begin());
    size_ = std::max(size_, offset + bytes.size());
    return;
  }
  // A small write away from the gathered run (a map or tree page, the
  // header) goes straight to the file, and the run goes on.
  const bool apart = bytes.size() <= kStraightWrite && !buffer_.Overlaps(offset, bytes.size());
  // For example, a 4096-byte page written outside the run goes straight; a 4097-byte write outside
  // it instead goes to Place, which flushes the run and starts a new one.
  if (apart || bytes.size() > kWriteBufferSize) {
    WriteStraight(offset, bytes);
    return;
  }
  const std::span<std::byte> room = Place(offset, bytes.size());
  std::copy(bytes.begin(), bytes.end(), room.begin());
}

void File::WriteStraight(std::uint64_t offset, std::span<const std::byte> bytes) {
  // Overlapping gathered bytes go first, so older data cannot land over this write. A large write
  // also drains the queue before pwrite for the same reason, and a failure is kept and thrown.
  if (buffer_.Overlaps(offset, bytes.size())) Flush();
  if (bytes.size() <= kStraightWrite) {
    Writer().SubmitCopy(bytes, offset);
  } else {
    Writer().Drain();
    if (!WriteNow(fd_, offset, bytes)) sync_.Fail("cannot write", path());
  }
  size_ = std::max(size_, offset + bytes.size());
  buffer_.NoteWrittenUpTo(offset + bytes.size());
  sync_.NoteWritten();
}

std::span<std::byte> File::Place(std::uint64_t offset, std::size_t count) {
  read_ahead_.Forget(offset, count);
  std::span<std::byte> room;
  if (const auto spanned = buffer_.Room(offset, count)) {
    room = *spanned;
  } else {
    // The run cannot take this range, so it is handed over and a new run starts at offset.
    Flush();
    room = buffer_.Start(offset, count);
  }
  size_ = std::max(size_, offset + count);
  return room;
}

void File::WriteBorrowed(std::uint64_t offset, std::span<const std::byte> bytes,
                         std::shared_ptr<const void> owner) {
  Place(offset, bytes.size());  // the buffer's bytes there are not written
  buffer_.Borrow(offset, bytes, std::move(owner));
}

void File::Extend(std::uint64_t size) {
  // Extend only grows the file. The run is flushed first so the growth queues behind it, and size_
  // changes at once.
  if (size <= size_) return;
  Flush();
  Writer().SubmitGrow(size);  // reads past the end on disk meanwhile see zeros
  size_ = size;
  sync_.NoteWritten();
}

void File::Flush() {
  if (buffer_.empty()) return;
  // Gathered bytes count as unsynced from the moment they are handed over.
  sync_.NoteWritten();
  buffer_.HandOver(Writer());
}

WriteBehind& File::Writer() {
  // The writer is made on first use.
  if (!writer_) writer_ = std::make_unique<WriteBehind>(fd_, path(), kWriteBufferSize);
  return *writer_;
}

std::optional<Error> File::Failure() {
  // The writer's failure is taken in only when none is kept yet, so an earlier failure stays the
  // one reported.
  if (!sync_.failure() && writer_) {
    try {
      writer_->ThrowIfFailed();
    } catch (const Error& error) {
      sync_.Keep(error);
    }
  }
  return sync_.failure();
}

void File::Drain() {
  // A kept failure stops Drain before more bytes are handed over.
  if (sync_.failure()) throw *sync_.failure();
  Flush();
  if (writer_) writer_->Drain();
}

void File::Sync() {
  Drain();
  SyncWritten();
}

void File::SyncWritten() {
  // Failure also polls the writer; once anything has failed, the gathered run is dropped instead
  // of flushed.
  if (Failure()) buffer_.Drop();  // after the failure: never to be written
  Flush();
  if (writer_) writer_->Wait();
  sync_.Sync(fd_, path());
}

void File::ReadWritten(std::uint64_t offset, std::span<std::byte> out) const {
  // This reads the disk directly, bypassing the buffer and the writer, and reads past the end as
  // zeros.
  const std::size_t done = ReadUpTo(fd_, offset, out, path());
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(done), out.end(), std::byte{0});
}

void File::Barrier() {
  // While the file's name is pending, Barrier only drains the writer, with no fdatasync.
  if (name_.pending())
    Drain();
  else
    Sync();
}

void File::MoveTo(const std::filesystem::path& target, bool replace) {
  // SyncWritten throws on a failed sync, so the name is published only over contents that reached
  // the disk.
  SyncWritten();
  name_.Publish(fd_, target, replace);
}

void File::Unlink() { name_.Unlink(); }

std::uint64_t File::NextData(std::uint64_t offset) const {
  if (offset >= size_) return size_;
  // The writer is drained so that lseek sees every byte written.
  if (writer_) writer_->Drain();
  const off_t found = ::lseek(fd_, static_cast<off_t>(offset), SEEK_DATA);
  // Without SEEK_DATA (or past the last data) every byte counts as held.
  if (found < 0) return errno == ENXIO ? size_ : offset;
  return std::max(offset, static_cast<std::uint64_t>(found));
}

bool File::IsSameFile(const std::filesystem::path& path) const {
  struct stat mine {
  }, theirs{};
  // The two paths name the same file when the device and inode numbers match.
  return ::fstat(fd_, &mine) == 0 && ::stat(path.c_str(), &theirs) == 0 &&
         mine.st_dev == theirs.st_dev && mine.st_ino == theirs.st_ino;
}

void File::DropBuffered() {
  // The gathered run is discarded, the writer finishes, and the size is read back from the disk,
  // so size_ again matches what the file holds.
  buffer_.Drop();
  if (writer_) writer_->Wait();
  size_ = SizeOf(fd_, path());
  buffer_.NoteWrittenUpTo(size_);
}

}  // namespace pst::ndb
