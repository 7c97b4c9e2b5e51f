#include "platform/single_instance_marker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

// A folder every user of the machine can reach; /run/lock is the conventional one.
// PSTSPLIT_LOCK_DIR names another, so that tests keep their marks to themselves.
std::string LockFolder() {
  if (const char* chosen = std::getenv("PSTSPLIT_LOCK_DIR"); chosen != nullptr && *chosen == '/')
    return chosen;
  if (access("/run/lock", W_OK | X_OK) == 0) return "/run/lock";
  return "/tmp";
}

// The marker name may hold any characters ("Global\{...}"); only letters, digits, '-' and
// '_' reach the file name, so a name can never point elsewhere.
std::string FileNameFor(const std::u16string& name) {
  std::string file = "pstsplit-";
  for (char16_t c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                       (c >= u'0' && c <= u'9') || c == u'-' || c == u'_';
    file += plain ? static_cast<char>(c) : '_';
  }
  return file + ".lock";
}

int OpenLockFile(const std::string& path) {
  // Open an existing file without O_CREAT first: in a sticky folder the kernel may refuse
  // O_CREAT on another user's file, while a read-only descriptor is enough for flock.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) return fd;
  fd = open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0444);
  if (fd >= 0) fchmod(fd, 0444);
  return fd;
}

}  // namespace

std::string SingleInstanceLockPath(const std::u16string& name) {
  return LockFolder() + "/" + FileNameFor(name);
}

SingleInstanceMarker::SingleInstanceMarker(const std::u16string& name) {
  fd_ = OpenLockFile(SingleInstanceLockPath(name));
  if (fd_ < 0) return;
  holds_mark_ = flock(fd_, LOCK_EX | LOCK_NB) == 0;
  already_exists_ = !holds_mark_ && errno == EWOULDBLOCK;
}

SingleInstanceMarker::~SingleInstanceMarker() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform
