/*
 * Keeps a sliding window over a listing of message ids. Reading threads claim the next positions
 * with ClaimWork and hand back results with Store; the copy moves the window forward with
 * PassOverTo and TakeFront. Each Start or Stop bumps start_, so a result claimed under an earlier
 * walk is dropped on Store. Passing over several messages in a row leaves later reads to facts
 * only.
 */
#include "pst/messaging/read_ahead_window.h"

#include <algorithm>
#include <utility>

namespace pst::messaging {

void ReadAheadWindow::Start(std::shared_ptr<const std::vector<Nid>> listing, std::size_t first,
                            std::optional<ContentUse> use) {
  DropAll();
  listing_ = std::move(listing);
  // Ids before `first` get no slot.
  base_ = first;
  use_ = std::move(use);
}

void ReadAheadWindow::Stop() {
  DropAll();
  listing_.reset();
}

void ReadAheadWindow::DropAll() {
  slots_.clear();
  held_bytes_ = 0;
  passed_over_ = 0;
  // Every Work handed out before this now carries an old start, so Store drops it.
  ++start_;
}

void ReadAheadWindow::DropFront(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    // Each drop gives back its bytes and moves base_ on by one. count must not exceed the slots
    // held.
    held_bytes_ -= slots_.front().bytes;
    slots_.pop_front();
    ++base_;
  }
}

void ReadAheadWindow::PassedOver(std::size_t count) {
  passed_over_ += count;
  // E.g. passing over 1, then 3, reaches 4 and clears use_: slots claimed after that read only
  // facts, until Use sets a use again.
  if (passed_over_ >= kPassedOverForFactsOnly) use_.reset();
}

bool ReadAheadWindow::Use(const std::optional<ContentUse>& use) {
  use_ = use;
  bool again = false;
  for (Slot& slot : slots_) {
    // A slot still kReading takes the new use; Store marks it to be read again once its read comes
    // in.
    if (slot.use == use) continue;
    slot.use = use;
    // One being read now is read again once that read is in.
    if (slot.state == Slot::State::kReady) {
      slot.state = Slot::State::kReadAgain;
      again = true;
    }
  }
  return again;
}

void ReadAheadWindow::KeepNames(const ContentUse& use) {
  // Only the names change: they are left out of ContentUse's ==, so the slots' uses still compare
  // equal.
  if (use_ == use) use_->names = use.names;
}

bool ReadAheadWindow::HalfEmpty() const {
  return slots_.size() <= kDepth / 2 && held_bytes_ <= kBytes / 2;
}

bool ReadAheadWindow::HasWork() const {
  return (NextPosition() < ListingSize() && HasRoom()) ||
         std::any_of(slots_.begin(), slots_.end(),
                     [](const Slot& slot) { return slot.state == Slot::State::kReadAgain; });
}

std::optional<ReadAheadWindow::Work> ReadAheadWindow::ClaimWork() {
  // Re-reads come first, ahead of new claims.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.state != Slot::State::kReadAgain) continue;
    slot.state = Slot::State::kReading;
    return Work{start_, base_ + i, slot.nid, slot.use};
  }
  if (NextPosition() >= ListingSize() || !HasRoom()) return std::nullopt;
  const Nid nid = (*listing_)[NextPosition()];
  slots_.push_back({nid, use_, Slot::State::kReading, {}, 0});
  // push_back moved NextPosition on by one. E.g. base_ 10 with 3 slots claims position 13.
  return Work{start_, NextPosition() - 1, nid, use_};
}

const ReadAheadWindow::Slot* ReadAheadWindow::Store(const Work& work, MessageRead read,
                                                    std::size_t bytes) {
  // Dropped while it was read, or read for a walk stopped since.
  if (work.start != start_ || work.position < base_) return nullptr;
  Slot& slot = slots_[work.position - base_];
  // Replaces the bytes of any earlier read of this slot, so held_bytes_ stays the sum.
  held_bytes_ = held_bytes_ - slot.bytes + bytes;
  slot.read = std::move(read);
  slot.bytes = bytes;
  // Asked for another use while it was read: its facts serve meanwhile.
  slot.state = slot.use == work.use ? Slot::State::kReady : Slot::State::kReadAgain;
  return &slot;
}

bool ReadAheadWindow::Coming(Nid message) const {
  if (!listing_) return false;
  // Clamped, so an exhausted listing gives an empty range.
  const std::size_t next = std::min(NextPosition(), listing_->size());
  const auto from = listing_->begin() + static_cast<std::ptrdiff_t>(next);
  const auto to =
      listing_->begin() + static_cast<std::ptrdiff_t>(std::min(listing_->size(), next + kDepth));
  return std::find(from, to, message) != to;
}

ReadAheadWindow::Ahead ReadAheadWindow::PassOverTo(Nid message) {
  const auto found = std::find_if(slots_.begin(), slots_.end(),
                                  [&](const Slot& slot) { return slot.nid == message; });
  if (found != slots_.end()) {
    // A copy goes down the listing: what it passed over is not asked for again.
    const auto passed = static_cast<std::size_t>(found - slots_.begin());
    DropFront(passed);
    PassedOver(passed);
    return Ahead::kAtFront;
  }
  if (!Coming(message)) return Ahead::kNotComing;
  // Counted before dropping, since DropFront empties slots_.
  PassedOver(slots_.size());
  DropFront(slots_.size());  // all listed before it, and in the way of reading it
  return Ahead::kComing;
}

MessageRead ReadAheadWindow::TakeFront() {
  // A slot must be held.
  MessageRead read = std::move(slots_.front().read);
  DropFront(1);
  return read;
}

}  // namespace pst::messaging
