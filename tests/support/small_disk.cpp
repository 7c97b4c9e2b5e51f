#include "support/small_disk.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace testing_support {
namespace {

constexpr int kCannotMount = 125;

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  return written;
}

// In the child, single-threaded after fork: a mount namespace of its own,
// by way of a user namespace where it is not root.
bool EnterOwnMountNamespace() {
  if (::geteuid() == 0) return ::unshare(CLONE_NEWNS) == 0;
  const std::string uid = std::to_string(::geteuid()), gid = std::to_string(::getegid());
  return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
         WriteProcFile("/proc/self/setgroups", "deny") &&
         WriteProcFile("/proc/self/uid_map", "0 " + uid + " 1") &&
         WriteProcFile("/proc/self/gid_map", "0 " + gid + " 1");
}

bool MountSmallDisk(const std::filesystem::path& disk, std::uint64_t bytes) {
  // Private first: the tmpfs must not show up in the parent's namespace.
  return EnterOwnMountNamespace() &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("tmpfs", disk.c_str(), "tmpfs", 0, ("size=" + std::to_string(bytes)).c_str()) == 0;
}

}  // namespace

std::optional<int> RunOnSmallDisk(const std::filesystem::path& disk, std::uint64_t bytes,
                                  const std::filesystem::path& left,
                                  const std::function<int()>& work) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!MountSmallDisk(disk, bytes)) ::_exit(kCannotMount);
    int result = 1;
    try {
      result = work();
      std::filesystem::copy(disk, left, std::filesystem::copy_options::recursive);
    } catch (...) {
      result = 1;  // reported as a failed run; the parent's checks say what went wrong
    }
    ::_exit(result);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  if (WEXITSTATUS(status) == kCannotMount) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace testing_support
