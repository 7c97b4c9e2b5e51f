#pragma once

// Reading ahead for a copy: while one message is written, a thread of its own
// reads the next ones of the same folder, in the order the folder lists them.
// The store's own reads and the thread's take turns on one lock, so the store
// is still read by one thread at a time. Memory stays bounded: a few messages
// are read ahead, and the thread waits while they hold more than kBytes.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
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
  // Reads one message; called on the thread with `store_reads` held.
  using Reader = std::function<MessageRead(Nid)>;

  // Starts reading listing[first], listing[first + 1], ... with `read`.
  // `as_stored`: what the contents are read for (see ReadMessageContent).
  MessageReadAhead(std::vector<Nid> listing, std::size_t first, bool as_stored,
                   std::mutex& store_reads, Reader read);
  // Waits for the message being read, then stops.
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
  void ReadAll();
  // With lock_ held: waits until `message` is queued or will not be; true
  // when it is, at the front.
  bool WaitFor(Nid message, std::unique_lock<std::mutex>& lock);
  // Whether `message` is among the next few the thread will read.
  bool Coming(Nid message) const;
  bool HasRoom() const;
  MessageRead PopFront();

  const std::vector<Nid> listing_;
  const bool as_stored_;
  std::mutex& store_reads_;
  const Reader read_;

  // With lock_ held: wakes the thread when it waits for room and the queue
  // has room for several messages (waking it costs more than a read).
  void MadeRoom();

  std::mutex lock_;                  // guards what follows
  std::condition_variable room_;     // the thread waits here for room
  std::condition_variable arrived_;  // and the store here for a message
  bool thread_waits_ = false;
  bool store_waits_ = false;
  struct Queued {
    MessageRead read;
    std::size_t bytes;  // roughly the memory its content holds
  };
  std::deque<Queued> queue_;
  std::size_t queued_bytes_ = 0;
  std::size_t next_;  // the position in listing_ read next
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace pst::messaging
