#pragma once

// The name a file stands under: its own, or, for a new file still being
// written (see file_naming.h), none or a hidden one until Publish gives it
// the name it is meant for.

#include <filesystem>

#include "pst/ndb/file_naming.h"
#include "pst/temporary_names.h"

namespace pst::ndb {

// Invariant: while pending(), path() is the hidden name `names` was told of,
// or (with no name at all) the path the file is meant for; once not pending,
// path() is a name the file has on disk and `names` holds nothing of it.
class FileName {
 public:
  // A file under its own name.
  explicit FileName(std::filesystem::path path);
  // The new file `created` for `path`; `names`, if given, must outlive this.
  FileName(const NewFile& created, const std::filesystem::path& path, TemporaryNames* names);
  // Removes a hidden name never published: an unfinished file is not left behind.
  ~FileName();
  // The moved-from name no longer owns a hidden name.
  FileName(FileName&& other) noexcept;
  FileName& operator=(FileName&&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Made new and not yet given its own name.
  bool pending() const { return pending_; }
  // Gives the file open as `fd` the name `target` in the same folder
  // (replacing a regular file there, whose mode and owner it takes, only
  // with `replace`), then waits until the folder's entry is on the disk.
  // Throws kIo, naming where the file is kept, when it cannot.
  void Publish(int fd, const std::filesystem::path& target, bool replace);
  // Removes the file's name, if it has one.
  void Unlink();

 private:
  // Tells names_ that path_ is a hidden name no more.
  void ForgetHiddenName();

  std::filesystem::path path_;
  bool pending_ = false;
  bool nameless_ = false;            // pending, with no name at all
  TemporaryNames* names_ = nullptr;  // told of path_ while it is a hidden name
};

}  // namespace pst::ndb
