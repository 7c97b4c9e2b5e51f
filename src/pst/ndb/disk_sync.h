#pragma once

// Whether what was written to a file is on the disk yet, and the first
// failure to write or sync it, which every later write and sync throws again.

#include <filesystem>
#include <optional>
#include <string>

#include "pst/error.h"

namespace pst::ndb {

// Invariant: the first failure kept is never replaced, and once a sync failed
// no later Sync succeeds: the disk may have dropped written bytes unnoticed.
class DiskSync {
 public:
  // Bytes were handed over to be written since the last Sync.
  void NoteWritten() { unsynced_ = true; }
  const std::optional<Error>& failure() const { return failure_; }
  // Keeps `error` as the failure unless one came before it.
  void Keep(const Error& error);
  // Keeps errno's failure at doing `what` to `path` (unless one came before
  // it) and throws the failure kept.
  [[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path);
  // Waits until the disk holds what was written to `fd` (which names `path`).
  // Throws kIo when it cannot.
  void Sync(int fd, const std::filesystem::path& path);

 private:
  bool unsynced_ = false;
  std::optional<Error> failure_;
  bool sync_failed_ = false;
};

}  // namespace pst::ndb
