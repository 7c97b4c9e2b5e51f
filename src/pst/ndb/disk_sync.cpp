/*
 * Keeps the first failure to write or sync and throws it again. Sync calls fdatasync only when
 * writes were noted since the last sync, and after one failed fdatasync every later Sync throws.
 */
#include "pst/ndb/disk_sync.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace pst::ndb {

void DiskSync::Keep(const Error& error) {
  if (!failure_) failure_ = error;
}

void DiskSync::Fail(const std::string& what, const std::filesystem::path& path) {
  // errno is saved first, because building the message could change it.
  const int error = errno;
  Keep(Error(IoErrorKind(error), what + " " + path.string() + ": " + std::strerror(error)));
  throw *failure_;
}

void DiskSync::Sync(int fd, const std::filesystem::path& path) {
  if (sync_failed_) throw *failure_;
  if (!std::exchange(unsynced_, false)) return;
  if (::fdatasync(fd) != 0) {
    unsynced_ = true;
    sync_failed_ = true;
    Fail("cannot write to the disk", path);
  }
}

}  // namespace pst::ndb
