#pragma once

// Reading ahead for a copy: while one message is written, threads of their
// own read the next ones of the same folder, side by side, and hand them out
// in the order the folder lists them. Memory stays bounded: a few messages
// are read ahead, and the threads wait while those hold more than kBytes.
// A walk down the folder that reads only the messages' facts (a filter that
// passes most of them over) is read ahead too: then only their facts are
// read, until the copy takes a message again.

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "pst/messaging/messaging.h"
#include "pst/messaging/read_ahead_wakeups.h"
#include "pst/messaging/read_ahead_window.h"

namespace pst::messaging {

class MessageReadAhead {
 public:
  static constexpr std::size_t kDepth = ReadAheadWindow::kDepth;
  static constexpr std::size_t kBytes = ReadAheadWindow::kBytes;
  static constexpr int kThreads = 3;
  // Reads one message on thread number `thread` (from 0), its content for
  // `use` or, without one, only its facts; returns it with the bytes it holds
  // beside its content (blocks read ahead).
  using Reader = std::function<std::pair<MessageRead, std::size_t>(
      Nid message, int thread, const std::optional<ContentUse>& use)>;

  // Starts the threads, idle until Start.
  explicit MessageReadAhead(Reader read);
  // Stops, and waits for the threads.
  ~MessageReadAhead();
  MessageReadAhead(const MessageReadAhead&) = delete;
  MessageReadAhead& operator=(const MessageReadAhead&) = delete;

  // Drops what was read ahead and starts reading (*listing)[first],
  // (*listing)[first + 1], ..., their content for `use` or, without one,
  // their facts. The threads stay: starting them again for each folder cost
  // more than many reads.
  void Start(std::shared_ptr<const std::vector<Nid>> listing, std::size_t first,
             std::optional<ContentUse> use);
  // Drops what was read ahead; reads under way finish unused.
  void Stop();
  // Whether it reads ahead (started, not stopped since).
  bool active() const;
  // The listing position of the next message it would hand out, if active.
  std::optional<std::size_t> next() const;
  // The facts of `message` when it is read ahead or among the next few to be
  // (waiting for it), the messages read ahead of it dropped; nullopt
  // otherwise, with nothing dropped. Rethrows what reading them threw.
  std::optional<MessageInfo> Info(Nid message);
  // The content of `message` for `use`, as Info finds it, taken out. What was
  // read for another use (or only the facts) is read again for this one.
  std::optional<MessageToWrite> TakeContent(Nid message, const ContentUse& use);
  // Reads the content of the messages from now on for `use`.
  void ReadFor(const ContentUse& use);

 private:
  using Slot = ReadAheadWindow::Slot;
  using Work = ReadAheadWindow::Work;

  void ReadAll(int thread);
  // Reads a message into its slot, unless dropped meanwhile.
  void ReadOne(const Work& work, int thread);
  // With lock_ held: waits until `message` is read ahead, as far as
  // `read_enough` says, or will not be; true when it is, at the front.
  template <typename ReadEnough>
  bool WaitFor(Nid message, std::unique_lock<std::mutex>& lock, ReadEnough read_enough);
  // With lock_ held: see ReadFor.
  void Use(const std::optional<ContentUse>& use);
  // Wakes the threads waiting for room once there is room for several
  // messages (waking them costs more than a read).
  void MadeRoom();

  const Reader read_;

  mutable std::mutex lock_;  // guards what follows
  ReadAheadWakeups wakeups_;
  ReadAheadWindow window_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: start once the rest is ready
};

}  // namespace pst::messaging
