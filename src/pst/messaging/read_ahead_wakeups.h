#pragma once

// Who waits on a read-ahead, and waking only them: a wake-up costs more than
// a read, so the reading threads are woken only while one of them waits for
// work, and the copy only for the message it waits for. No lock of its own:
// used under MessageReadAhead's, the lock each wait is given.
//
// Invariant: readers_waiting_ counts the threads inside WaitForWork, and
// awaited_ names a message exactly while the copy is inside WaitForArrival.

#include <condition_variable>
#include <mutex>
#include <optional>

#include "pst/messaging/messaging.h"

namespace pst::messaging {

class ReadAheadWakeups {
 public:
  // A reading thread: waits until `ready` holds.
  template <typename Ready>
  void WaitForWork(std::unique_lock<std::mutex>& lock, Ready ready) {
    ++readers_waiting_;
    work_.wait(lock, ready);
    --readers_waiting_;
  }
  // Wakes the reading threads that wait, all or one.
  void WakeReaders() {
    if (readers_waiting_ > 0) work_.notify_all();
  }
  void WakeReader() {
    if (readers_waiting_ > 0) work_.notify_one();
  }
  // Wakes the reading threads, also those about to wait; needs no lock.
  void WakeAllReaders() { work_.notify_all(); }

  // The copy: waits until a read of `message` comes in, or wakes spuriously.
  void WaitForArrival(Nid message, std::unique_lock<std::mutex>& lock) {
    awaited_ = message;
    arrived_.wait(lock);
    awaited_.reset();
  }
  // A read of `message` came in: wakes the copy if it waits for that one.
  void Arrived(Nid message) {
    if (awaited_ == message) arrived_.notify_one();
  }

 private:
  std::condition_variable work_;
  std::condition_variable arrived_;
  int readers_waiting_ = 0;
  std::optional<Nid> awaited_;
};

}  // namespace pst::messaging
