#pragma once

// How a new file comes by its name: it has none while it is written
// (O_TMPFILE), so that a process killed midway leaves nothing behind, or,
// where the file system cannot make such a file, a fresh hidden one beside
// its path (".NAME.XXXXXX"); it takes its path only once complete. New files
// get 0666 less the umask, as any program's do.

#include <filesystem>

namespace pst::ndb {

// A new file for `path`, open for reading and writing; `hidden` is its name,
// empty for a file with no name. Throws kIo.
struct NewFile {
  int fd;
  std::filesystem::path hidden;
};
NewFile CreateUnnamed(const std::filesystem::path& path);

// Gives the file open as `fd` a fresh hidden name beside `path` and returns
// it. Throws kIo.
std::filesystem::path LinkHidden(int fd, const std::filesystem::path& path);

// Gives the file with no name open as `fd` the name `target`, never in place
// of another. Returns false with errno set.
bool LinkNameless(int fd, const std::filesystem::path& target);

// rename() that never replaces: RENAME_NOREPLACE, or a new hard link where the
// file system lacks it. Returns false with errno set.
bool RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Before the file open as `fd` replaces `target`: gives it the mode and,
// where allowed, the owner `target` has, so replacing never widens who may
// read it. Throws kUnsupported when `target` is there but is not a regular
// file (a device, pipe, socket, folder or link), which is never replaced.
void TakeOverModeOf(int fd, const std::filesystem::path& target);

}  // namespace pst::ndb
