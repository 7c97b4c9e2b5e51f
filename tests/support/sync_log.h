#pragma once

// What this process asks to reach the disk, and the renames it makes, while a
// SyncLog lives: each fsync, fdatasync and rename, in order, with the path it
// concerns. The calls themselves go on to the C library unchanged. A test
// shows with it that a file or folder is synced before (or after) a step
// that a crash could otherwise lose.

#include <string>
#include <vector>

namespace testing_support {

class SyncLog {
 public:
  SyncLog();
  ~SyncLog();
  SyncLog(const SyncLog&) = delete;
  SyncLog& operator=(const SyncLog&) = delete;

  // "sync <path>" for a sync, "rename <from> <to>" for a rename, in order.
  std::vector<std::string> entries() const;
};

}  // namespace testing_support
