#pragma once

// The messages of one walk down a folder read ahead: which are claimed and
// read, for what use, and the memory they hold. No lock of its own: the
// reading threads and the copy share it under MessageReadAhead's.
//
// Invariant: slots_[i] stands for (*listing_)[base_ + i], held_bytes_ is the
// sum of the slots' bytes, and a read claimed before the last Start or Stop is
// never stored.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <optional>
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

class ReadAheadWindow {
 public:
  static constexpr std::size_t kDepth = 16;
  static constexpr std::size_t kBytes = 16 << 20;
  // Messages passed over in a row, their facts read, after which only the
  // facts of the next ones are read ahead.
  static constexpr int kPassedOverForFactsOnly = 4;

  // A listed message taken by a thread to read, and what it read.
  struct Slot {
    enum class State { kReading, kReady, kReadAgain };
    Nid nid;
    std::optional<ContentUse> use;  // what it is read for
    State state = State::kReading;
    MessageRead read;       // the last read of it, kept for its facts while read again
    std::size_t bytes = 0;  // roughly the memory that holds
  };
  // A read a thread took on: of which start, where, and what for.
  struct Work {
    std::uint64_t start;
    std::size_t position;
    Nid nid;
    std::optional<ContentUse> use;
  };
  // Where a message asked for stands: at the front once those before it are
  // dropped, among the next few to be claimed (all slots dropped), or neither.
  enum class Ahead { kAtFront, kComing, kNotComing };

  // Drops every slot and walks (*listing)[first], ... for `use`.
  void Start(std::shared_ptr<const std::vector<Nid>> listing, std::size_t first,
             std::optional<ContentUse> use);
  // Drops every slot and walks nothing.
  void Stop();
  bool active() const { return listing_ != nullptr; }
  // The listing position of the front slot.
  std::size_t base() const { return base_; }

  bool HasWork() const;
  // A message to read, claimed; nullopt when there is none.
  std::optional<Work> ClaimWork();
  // Keeps what `work` read in its slot; nullptr when the slot was dropped
  // meanwhile.
  const Slot* Store(const Work& work, MessageRead read, std::size_t bytes);

  // Reads the next messages for `use`, and those read for another again;
  // true when a slot already read waits to be read again.
  bool Use(const std::optional<ContentUse>& use);
  // The names a use brings, kept for the reads from now on when it is the one
  // they are for (the map only grows).
  void KeepNames(const ContentUse& use);
  // A message was taken: passing over counts afresh.
  void ResetPassedOver() { passed_over_ = 0; }

  // Drops the slots before `message` (passed over), or all of them when it is
  // still to be claimed.
  Ahead PassOverTo(Nid message);
  const Slot& front() const { return slots_.front(); }
  // The front slot's read, taken out with the slot.
  MessageRead TakeFront();
  // Whether at most half the depth and memory are held.
  bool HalfEmpty() const;

 private:
  void DropAll();
  void DropFront(std::size_t count);
  // Messages passed over: after a few in a row, only facts are read ahead.
  void PassedOver(std::size_t count);
  // Whether `message` is among the next few to be claimed.
  bool Coming(Nid message) const;
  bool HasRoom() const { return slots_.size() < kDepth && held_bytes_ < kBytes; }
  std::size_t NextPosition() const { return base_ + slots_.size(); }
  std::size_t ListingSize() const { return listing_ ? listing_->size() : 0; }

  std::shared_ptr<const std::vector<Nid>> listing_;  // none when stopped
  std::uint64_t start_ = 0;        // counts the starts: a read of an earlier one is dropped
  std::optional<ContentUse> use_;  // what the next messages are read for
  std::size_t passed_over_ = 0;    // messages passed over since one was taken
  std::deque<Slot> slots_;         // for listing_[base_], listing_[base_ + 1], ...
  std::size_t base_ = 0;
  std::size_t held_bytes_ = 0;
};

}  // namespace pst::messaging
