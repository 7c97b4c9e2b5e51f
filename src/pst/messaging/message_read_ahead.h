#pragma once

// Reading ahead for a copy: while one message is written, threads of their
// own read the next ones of the same folder, side by side, and hand them out
// in the order the folder lists them. Memory stays bounded: a few messages
// are read ahead, and the threads wait while those hold more than kBytes.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "pst/messaging/messaging.h"

namespace pst::messaging {

// One message read for a copy: its facts and all of it, or why each could
// not be read.
struct MessageRead {
  Nid nid = 0;
  std::optional<MessageInfo> info;
  std::exception_ptr info_error;
  std::optional<MessageContent> content;
  std::exception_ptr content_error;
};

class MessageReadAhead {
 public:
  static constexpr std::size_t kDepth = 16;
  static constexpr std::size_t kBytes = 16 << 20;
  static constexpr int kThreads = 2;
  // Reads one message on thread number `thread` (from 0), and returns it
  // with the bytes it holds beside its content (blocks read ahead).
  using Reader = std::function<std::pair<MessageRead, std::size_t>(Nid message, int thread)>;

  // Starts reading listing[first], listing[first + 1], ...
  // `as_stored`: what the contents are read for (see ReadMessageContent).
  MessageReadAhead(std::vector<Nid> listing, std::size_t first, bool as_stored, Reader read);
  // Waits for the messages being read, then stops.
  ~MessageReadAhead();
  MessageReadAhead(const MessageReadAhead&) = delete;
  MessageReadAhead& operator=(const MessageReadAhead&) = delete;

  bool as_stored() const { return as_stored_; }
  // The facts of `message` when it is read ahead or among the next few to be
  // (waiting for it), the messages read ahead of it dropped; nullopt
  // otherwise, with nothing dropped. Rethrows what reading them threw.
  std::optional<MessageInfo> Info(Nid message);
  // The content of `message`, as Info finds it, taken out.
  std::optional<MessageContent> TakeContent(Nid message);

 private:
  // A listed message taken by a thread to read, and once ready what it read.
  struct Slot {
    Nid nid;
    bool ready = false;
    MessageRead read;
    std::size_t bytes = 0;  // roughly the memory it holds
  };

  void ReadAll(int thread);
  // Reads the message at `position` into its slot, unless dropped meanwhile.
  void ReadOne(std::size_t position, Nid nid, int thread);
  // With lock_ held: waits until `message` is read ahead or will not be;
  // true when it is, at the front.
  bool WaitFor(Nid message, std::unique_lock<std::mutex>& lock);
  // Whether `message` is among the next few the threads will read.
  bool Coming(Nid message) const;
  bool HasRoom() const;
  std::size_t NextPosition() const { return base_ + slots_.size(); }
  void DropFront(std::size_t count);
  // Wakes the threads waiting for room once there is room for several
  // messages (waking them costs more than a read).
  void MadeRoom();

  const std::vector<Nid> listing_;
  const bool as_stored_;
  const Reader read_;

  std::mutex lock_;                  // guards what follows
  std::condition_variable room_;     // the threads wait here for room
  std::condition_variable arrived_;  // and the store here for a message
  int threads_waiting_ = 0;
  bool store_waits_ = false;
  std::deque<Slot> slots_;  // for listing_[base_], listing_[base_ + 1], ...
  std::size_t base_;
  std::size_t ready_bytes_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: start once the rest is ready
};

}  // namespace pst::messaging
