/*
 * Records fsync, fdatasync and rename calls while a SyncLog lives, by defining those C functions
 * in the test program and forwarding each call to the next definition that dlsym finds. The
 * wrappers and SyncLog share one mutex-guarded pointer; calls made while it is null pass through
 * unrecorded.
 */
#include "support/sync_log.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>
#include <string>

namespace testing_support {
namespace {

std::mutex log_mutex;
std::vector<std::string>* active = nullptr;  // guarded by log_mutex

void Record(const std::string& entry) {
  const std::lock_guard lock(log_mutex);
  if (active != nullptr) active->push_back(entry);
}

std::string PathOf(int fd) {
  char path[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length; a failed
  // lookup gives an empty path.
  const ssize_t length =
      ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
  return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string();
}

template <typename Function>
Function* Next(const char* name) {
  // RTLD_NEXT finds the definition after this one in lookup order, so a wrapper reaches the C
  // library's function instead of calling itself.
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

SyncLog::SyncLog() {
  const std::lock_guard lock(log_mutex);
  active = new std::vector<std::string>;
}

SyncLog::~SyncLog() {
  const std::lock_guard lock(log_mutex);
  delete active;
  active = nullptr;
}

std::vector<std::string> SyncLog::entries() const {
  const std::lock_guard lock(log_mutex);
  // Returns a copy taken under the lock, so the caller can read it while other threads may still
  // record.
  return *active;
}

}  // namespace testing_support

// Linked into a test program, these stand in front of the C library's for
// the whole program.
extern "C" int fsync(int fd) {
  // Resolved once, on the first call, through a static local's thread-safe initialization.
  static auto* const next = testing_support::Next<int(int)>("fsync");
  testing_support::Record("sync " + testing_support::PathOf(fd));
  return next(fd);
}

extern "C" int fdatasync(int fd) {
  static auto* const next = testing_support::Next<int(int)>("fdatasync");
  testing_support::Record("sync " + testing_support::PathOf(fd));
  return next(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static auto* const next = testing_support::Next<int(const char*, const char*)>("rename");
  testing_support::Record(std::string("rename ") + from + " " + to);
  return next(from, to);
}
