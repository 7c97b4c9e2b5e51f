#pragma once

#include <string>

namespace platform {

// Marks a running instance under a fixed name, machine-wide: every login session sees it.
// The mark goes when the marker is destroyed or the process ends in any way, a crash too
// (an flock on a file in a machine-wide folder; the kernel drops it with the process).
class SingleInstanceMarker {
 public:
  explicit SingleInstanceMarker(const std::u16string& name);
  ~SingleInstanceMarker();
  SingleInstanceMarker(const SingleInstanceMarker&) = delete;
  SingleInstanceMarker& operator=(const SingleInstanceMarker&) = delete;

  // Another living process holds the mark of this name.
  bool already_exists() const { return already_exists_; }
  // This marker holds the mark; false also when the lock file could not be made.
  bool holds_mark() const { return holds_mark_; }

 private:
  int fd_ = -1;
  bool already_exists_ = false;
  bool holds_mark_ = false;
};

// The lock file that stands for a marker name (tests).
std::string SingleInstanceLockPath(const std::u16string& name);

}  // namespace platform
