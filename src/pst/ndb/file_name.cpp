/*
 * Tracks the name a file open as a descriptor stands under while it is new, and gives it its final
 * name. The constructor from a NewFile records either the hidden name, which it also adds to the
 * TemporaryNames registry, or, for a file with no name, the path it is meant for. Publish then
 * links or renames the file to its target and syncs the folder. The hidden name is removed from
 * the registry once the file is published, unlinked or destroyed. A moved-from FileName gives up
 * both its hidden name and its registry.
 */
#include "pst/ndb/file_name.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "pst/error.h"

namespace pst::ndb {
namespace {

// Makes a rename or a new name in `folder` last through a power loss.
void SyncFolder(const std::filesystem::path& folder) {
  const std::filesystem::path open_path = folder.empty() ? "." : folder;
  const int fd = ::open(open_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int synced = fd < 0 ? -1 : ::fsync(fd);
  // errno is saved first because close() may overwrite it; the saved value covers both a failed
  // open and a failed fsync.
  const int saved = errno;
  if (fd >= 0) ::close(fd);
  if (synced == 0) return;
  const std::string what = fd < 0 ? "cannot open " + open_path.string()
                                  : "cannot write the folder entry of " + folder.string();
  throw Error(IoErrorKind(saved), what + ": " + std::strerror(saved));
}

}  // namespace

FileName::FileName(std::filesystem::path path) : path_(std::move(path)) {}

// An empty hidden name marks a file with no name, so path_ holds the intended path meanwhile;
// pending_ stays true until Publish succeeds.
FileName::FileName(const NewFile& created, const std::filesystem::path& path, TemporaryNames* names)
    : path_(created.hidden.empty() ? path : created.hidden),
      pending_(true),
      nameless_(created.hidden.empty()) {
  // Only a hidden name is registered, since a file with no name leaves nothing on disk to clean
  // up.
  if (!nameless_ && names) {
    names_ = names;
    names->Add(created.hidden);
  }
}

FileName::FileName(FileName&& other) noexcept
    : path_(std::move(other.path_)),
      pending_(std::exchange(other.pending_, false)),
      nameless_(other.nameless_),
      names_(std::exchange(other.names_, nullptr)) {}

FileName::~FileName() {
  // A file with no name disappears by itself when its descriptor closes; only a hidden name needs
  // unlinking.
  if (pending_ && !nameless_) {
    ::unlink(path_.c_str());
    ForgetHiddenName();
  }
}

void FileName::ForgetHiddenName() {
  if (names_) std::exchange(names_, nullptr)->Remove(path_);
}

void FileName::Publish(int fd, const std::filesystem::path& target, bool replace) {
  // Mode and owner are set before any name changes, and a target that is not a regular file throws
  // here, before anything is linked.
  if (replace) TakeOverModeOf(fd, target);
  if (nameless_ && replace) {
    // rename() replaces in one step, so the file takes a hidden name first.
    path_ = LinkHidden(fd, target);
    nameless_ = false;
  }
  bool moved = false;
  // For a file with no name and no replace, linking fails with EEXIST rather than overwrite the
  // target.
  if (nameless_)
    moved = LinkNameless(fd, target);
  else
    moved = replace ? ::rename(path_.c_str(), target.c_str()) == 0 : RenameNoReplace(path_, target);
  if (!moved) {
    // The reason is taken from errno before LinkHidden, which can change it.
    const std::string why = errno == EEXIST ? "a file of that name is there" : std::strerror(errno);
    // A file with no name gets a hidden name so its data survives and the message can say where;
    // clearing pending_ stops the destructor from removing it.
    if (nameless_) path_ = LinkHidden(fd, target);
    ForgetHiddenName();
    nameless_ = pending_ = false;  // kept where the error says
    throw Error(ErrorKind::kIo, "cannot name the finished file " + target.string() + " (" + why +
                                    "); it is kept as " + path_.string());
  }
  ForgetHiddenName();
  path_ = target;
  pending_ = nameless_ = false;
  // State is updated before the folder sync, so if the sync throws, the file keeps its new name
  // and the destructor leaves it alone.
  SyncFolder(target.parent_path());
}

void FileName::Unlink() {
  if (nameless_) return;
  ::unlink(path_.c_str());
  ForgetHiddenName();
}

}  // namespace pst::ndb
