#pragma once

// Reading ahead for a copy: while one message is written, threads of their
// own read the next ones of the same folder, side by side, and hand them out
// in the order the folder lists them. Memory stays bounded: a few messages
// are read ahead, and the threads wait while those hold more than kBytes.
// A walk down the folder that reads only the messages' facts (a filter that
// passes most of them over) is read ahead too: then only their facts are
// read, until the copy takes a message again.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "pst/messaging/message_writer.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"

namespace pst::messaging {

// What the content of a message is read for: whether the blocks of its
// values are taken as stored (see ReadMessageContent), and the encryption of
// the file they are coded for; and what it is built for, if anything (see
// BuildAhead).
struct ContentUse {
  bool as_stored = false;
  Encryption encryption = Encryption::kNone;
  std::shared_ptr<const BuildTarget> target;
  // The target's named ids when it was asked. Left out of the comparison: the
  // map only grows, so a message built with fewer of them is as right.
  std::shared_ptr<const NameIdMap> names;
  friend bool operator==(const ContentUse& a, const ContentUse& b) {
    return a.as_stored == b.as_stored && a.encryption == b.encryption && a.target == b.target;
  }
};

// One message read for a copy: its facts and all of it, or why each could
// not be read.
struct MessageRead {
  std::optional<MessageInfo> info;
  std::exception_ptr info_error;
  // Built when the use names a target, or as read; neither when only the
  // facts were asked for.
  std::optional<MessageToWrite> content;
  std::exception_ptr content_error;
};

class MessageReadAhead {
 public:
  static constexpr std::size_t kDepth = 16;
  static constexpr std::size_t kBytes = 16 << 20;
  static constexpr int kThreads = 3;
  // Messages passed over in a row, their facts read, after which only the
  // facts of the next ones are read ahead.
  static constexpr int kPassedOverForFactsOnly = 4;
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
  // A listed message taken by a thread to read, and what it read.
  struct Slot {
    enum class State { kReading, kReady, kReadAgain };
    Nid nid;
    std::optional<ContentUse> use;  // what it is read for
    State state = State::kReading;
    MessageRead read;       // the last read of it, kept for its facts while read again
    std::size_t bytes = 0;  // roughly the memory that holds
  };

  void ReadAll(int thread);
  // A read a thread took on: of which start, where, and what for.
  struct Work {
    std::uint64_t start;
    std::size_t position;
    Nid nid;
    std::optional<ContentUse> use;
  };
  // With lock_ held: a message to read, claimed; nullopt when there is none.
  std::optional<Work> ClaimWork();
  bool HasWork() const;
  // Reads a message into its slot, unless dropped meanwhile.
  void ReadOne(const Work& work, int thread);
  // With lock_ held: drops every slot.
  void DropAll();
  // With lock_ held: waits until `message` is read ahead, as far as
  // `read_enough` says, or will not be; true when it is, at the front.
  template <typename ReadEnough>
  bool WaitFor(Nid message, std::unique_lock<std::mutex>& lock, ReadEnough read_enough);
  // With lock_ held: waits until a read of `message` comes in.
  void WaitForArrival(Nid message, std::unique_lock<std::mutex>& lock);
  // Whether `message` is among the next few the threads will read.
  bool Coming(Nid message) const;
  bool HasRoom() const;
  std::size_t NextPosition() const { return base_ + slots_.size(); }
  std::size_t ListingSize() const { return listing_ ? listing_->size() : 0; }
  void DropFront(std::size_t count);
  // Messages passed over: after a few in a row, only facts are read ahead.
  void PassedOver(std::size_t count);
  // With lock_ held: see ReadFor.
  void Use(const std::optional<ContentUse>& use);
  // Wakes the threads waiting for room once there is room for several
  // messages (waking them costs more than a read).
  void MadeRoom();

  const Reader read_;

  mutable std::mutex lock_;          // guards what follows
  std::condition_variable room_;     // the threads wait here for work
  std::condition_variable arrived_;  // and the store here for a message
  int threads_waiting_ = 0;
  std::optional<Nid> awaited_;  // the message the store waits for, while it waits
  std::shared_ptr<const std::vector<Nid>> listing_;  // none when stopped
  std::uint64_t start_ = 0;        // counts the starts: a read of an earlier one is dropped
  std::optional<ContentUse> use_;  // what the next messages are read for
  std::size_t passed_over_ = 0;    // messages passed over since one was taken
  std::deque<Slot> slots_;         // for listing_[base_], listing_[base_ + 1], ...
  std::size_t base_ = 0;
  std::size_t held_bytes_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;  // last: start once the rest is ready
};

}  // namespace pst::messaging
