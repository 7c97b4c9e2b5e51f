#include "pst/ndb/file_naming.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>

#include "pst/error.h"

namespace pst::ndb {
namespace {

constexpr mode_t kNewFileMode = 0666;  // less the umask, which open() applies
constexpr int kNameTries = 100;

[[noreturn]] void ThrowIo(const std::string& what, const std::filesystem::path& path) {
  throw Error(IoErrorKind(errno), what + " " + path.string() + ": " + std::strerror(errno));
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.parent_path().empty() ? "." : path.parent_path();
}

// ".NAME.XXXXXX" beside `path`, XXXXXX random.
std::filesystem::path HiddenName(const std::filesystem::path& path) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string suffix(6, ' ');
  for (char& letter : suffix) letter = kLetters[random() % (sizeof(kLetters) - 1)];
  return FolderOf(path) / ("." + path.filename().string() + "." + suffix);
}

// Tries fresh hidden names beside `path` with `make` until one is free.
template <typename Make>
std::filesystem::path UnderFreshHiddenName(const std::filesystem::path& path, Make make) {
  for (int i = 0; i < kNameTries; ++i) {
    std::filesystem::path name = HiddenName(path);
    if (make(name)) return name;
    if (errno != EEXIST) break;
  }
  ThrowIo("cannot create a file in the folder of", path);
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

NewFile CreateUnnamed(const std::filesystem::path& path) {
  const int nameless = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
  if (nameless >= 0) return {nameless, {}};
  // The file system cannot (or the folder is not there: the named try says so).
  int fd = -1;
  const std::filesystem::path hidden = UnderFreshHiddenName(path, [&](const auto& name) {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    return fd >= 0;
  });
  return {fd, hidden};
}

std::filesystem::path LinkHidden(int fd, const std::filesystem::path& path) {
  return UnderFreshHiddenName(path, [&](const auto& name) { return LinkNameless(fd, name); });
}

bool LinkNameless(int fd, const std::filesystem::path& target) {
  // Through /proc for anyone; AT_EMPTY_PATH where /proc is missing needs privilege.
  if (::linkat(AT_FDCWD, DescriptorPath(fd).c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) ==
      0)
    return true;
  if (errno == EEXIST) return false;
  return ::linkat(fd, "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0;
}

bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  if (::link(from.c_str(), to.c_str()) != 0) return false;
  ::unlink(from.c_str());
  return true;
}

void TakeOverModeOf(int fd, const std::filesystem::path& target) {
  struct stat replaced {};
  if (::lstat(target.c_str(), &replaced) != 0) return;  // nothing there to replace
  if (!S_ISREG(replaced.st_mode))
    throw Error(ErrorKind::kUnsupported,
                target.string() + " is not a regular file; it is left as it is: give a file name");
  // Not allowed to give the file its owner (not root), it stays the writer's.
  if (::fchown(fd, replaced.st_uid, replaced.st_gid) != 0 && errno != EPERM) {
    ThrowIo("cannot give the owner of the file it replaces to", target);
  }
  if (::fchmod(fd, replaced.st_mode & 07777) != 0)
    ThrowIo("cannot give the rights of the file it replaces to", target);
}

}  // namespace pst::ndb
