#pragma once

// When the size split closes its open output file and starts the next one.
// The file's total is the sum of the source sizes of the messages counted into
// it; it closes right after the message that makes that total strictly greater
// than the limit, so a message larger than the limit still joins the open file.
// An ANSI file also closes before a message it may not have room for: the
// format stops at 2 GiB, source sizes understate what a file takes, and a write
// refused there discards all the file has not committed yet, so an ANSI file
// must never get that far.

#include <cstdint>

namespace engines {

class SizeRollOver {
 public:
  // ANSI files stop at 2 GiB. Writes not yet on disk and the format's own
  // overhead are kept within the headroom left below that.
  static constexpr std::uint64_t kAnsiFileBytes = std::uint64_t{1} << 31;
  static constexpr std::uint64_t kAnsiHeadroom = std::uint64_t{256} << 20;

  SizeRollOver(std::int64_t limit, bool ansi) : limit_(limit), ansi_(ansi) {}

  // A new file is open and holds nothing yet.
  void StartFile();

  // Before a message of `size` bytes is copied into the open ANSI file, whose
  // bytes on disk are `file_bytes`: true when the file must be closed first, so
  // that the message opens the next one. A file that holds nothing takes anything.
  bool MustCloseBefore(std::uint64_t size, std::uint64_t file_bytes) const;

  // Counts a message copied into the open file; true when the file is now
  // full and closes.
  bool Count(std::uint64_t size);

  std::uint64_t total() const { return m_nCurrentPstSize; }
  int messages() const { return messages_; }

 private:
  bool ExceedsLimit(std::uint64_t bytes) const;

  std::int64_t limit_;
  bool ansi_;
  std::uint64_t m_nCurrentPstSize = 0;  // source sizes of the messages counted into the open file
  int messages_ = 0;
};

}  // namespace engines
