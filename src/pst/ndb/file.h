#pragma once

// The PST file on disk: positioned reads (runs of adjacent reads fetch ahead
// in one call), and writes gathered in a buffer so that runs of appended
// blocks reach the disk as few large writes, made on a thread of their own.
// Opened read-only; ReopenForWriting upgrades it when the first write comes.
// A new file may be made with no name (or a hidden one, see file_naming.h)
// and given its own when it is complete, so that no half-made file ever
// stands under that name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pst/error.h"
#include "pst/ndb/disk_sync.h"
#include "pst/ndb/file_name.h"
#include "pst/ndb/read_ahead.h"
#include "pst/ndb/write_behind.h"
#include "pst/ndb/write_buffer.h"
#include "pst/temporary_names.h"

namespace pst::ndb {

class File {
 public:
  static std::unique_ptr<File> OpenForReading(const std::filesystem::path& path);
  // This file open once more for reading, with no state shared: for another
  // thread. Requires: !writable().
  std::unique_ptr<File> OpenAgain() const;
  // Creates (or empties) the file, open for writing.
  static std::unique_ptr<File> Create(const std::filesystem::path& path);
  // Creates a new file for `path` that has no name yet (see file_naming.h),
  // open for writing; path() names `path` meanwhile. Gone when closed unless
  // MoveTo gave it a name. A hidden name it has meanwhile is told to `names`
  // (if given), which must outlive the file.
  static std::unique_ptr<File> CreateBeside(const std::filesystem::path& path,
                                            TemporaryNames* names = nullptr);
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  void ReopenForWriting();
  bool writable() const { return writable_; }
  std::uint64_t size() const { return size_; }
  const std::filesystem::path& path() const { return name_.path(); }

  // Throws kCorrupt when the range lies past the end of the file (naming
  // `what` was read), kIo on failure.
  void Read(std::uint64_t offset, std::span<std::byte> out, const char* what = "data");
  std::vector<std::byte> Read(std::uint64_t offset, std::size_t count, const char* what = "data");
  // Read for a file open only for reading, safe beside any other call on
  // another thread: it keeps nothing (no read-ahead). Requires: !writable().
  void ReadShared(std::uint64_t offset, std::span<std::byte> out, const char* what) const;
  // The same bytes without a copy where they were read ahead: valid until the
  // next call on this file.
  std::span<const std::byte> View(std::uint64_t offset, std::size_t count,
                                  const char* what = "data");
  // A failed write may be reported by a later Write, Place, Flush or Sync.
  void Write(std::uint64_t offset, std::span<const std::byte> bytes);
  // Room in the write buffer for `count` bytes at `offset`, to be filled
  // before any other call: a block is built where it is written, not copied.
  // Requires: count <= kWriteBufferSize.
  std::span<std::byte> Place(std::uint64_t offset, std::size_t count);
  static constexpr std::size_t kWriteBufferSize = WriteBuffer::kCapacity;
  // Writes `bytes` at `offset` from where they lie, in order with the rest,
  // without copying them: they must stay as they are while `owner` lives,
  // which the file keeps until they are written. Requires: bytes.size() <=
  // kWriteBufferSize.
  void WriteBorrowed(std::uint64_t offset, std::span<const std::byte> bytes,
                     std::shared_ptr<const void> owner);
  // Makes the file at least `size` bytes long (the tail reads as zeros).
  void Extend(std::uint64_t size);
  // Hands what is buffered over to be written.
  void Flush();
  // Writes what is buffered and waits until the disk holds it. Throws kIo
  // for any write that failed.
  void Sync();
  // Hands what is buffered over and waits until it is written, not yet
  // on the disk. Throws kIo for any write that failed.
  void Drain();
  // Sync for a file under its own name, so that what was written before
  // reaches the disk before what comes after. A file under a temporary name
  // needs no order (after a power loss it is never taken for a finished
  // one), only Drain: a failed write is known before what follows it counts.
  void Barrier();
  // The first failure to write or sync this file, if one came: nothing
  // handed over after it was written, and every later write and Sync
  // throws it again.
  std::optional<Error> Failure();
  // Waits until the disk holds what was written before any failure (all of
  // it when none came): a commit made before a failed write still stands.
  // Throws kIo when the disk cannot be made to hold it.
  void SyncWritten();
  // Reads past every buffer what the file holds (zeros past its end).
  void ReadWritten(std::uint64_t offset, std::span<std::byte> out) const;
  // Gives the file the name `target` in the same folder (replacing a regular
  // file there, whose mode and owner it takes, only with `replace`) once the
  // disk holds what was written (see SyncWritten), then waits until the
  // folder's entry is on the disk. Throws kIo, naming where the file is kept,
  // when it cannot.
  void MoveTo(const std::filesystem::path& target, bool replace);
  // Removes the file's name, if it has one (the data goes when the file is closed).
  void Unlink();
  // Where the first byte at or after `offset` that the file holds lies (past
  // holes of a sparse file); size() when there is none.
  std::uint64_t NextData(std::uint64_t offset) const;
  // Whether `path` names this very file (same device and inode): by a hard or
  // symbolic link, or spelled another way.
  bool IsSameFile(const std::filesystem::path& path) const;
  // Forgets the bytes not yet written: after a commit they are all
  // uncommitted blocks nothing on disk points at.
  void DropBuffered();

 private:
  File(int fd, FileName name, bool writable);
  // Writes on this thread, past the buffer, in order with what was handed over.
  void WriteStraight(std::uint64_t offset, std::span<const std::byte> bytes);
  WriteBehind& Writer();  // made at the first write handed over
  // Reads not served whole from the read-ahead buffer: what part of them it holds is copied.
  void ReadStraight(std::uint64_t offset, std::span<std::byte> out);
  // Throws kCorrupt past the end; writes pending over the range go out first.
  void RequireInFile(std::uint64_t offset, std::size_t count, const char* what);
  // The range from the read-ahead window; nullopt to read straight.
  std::optional<std::span<const std::byte>> FromReadAhead(std::uint64_t offset, std::size_t count);

  int fd_;
  FileName name_;
  bool writable_;
  DiskSync sync_;
  std::uint64_t size_ = 0;
  WriteBuffer buffer_;
  std::unique_ptr<WriteBehind> writer_;
  ReadAhead read_ahead_;
  std::vector<std::byte> view_;  // what View read straight
};

}  // namespace pst::ndb
