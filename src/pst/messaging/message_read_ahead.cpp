#include "pst/messaging/message_read_ahead.h"

#include <pthread.h>

#include <algorithm>
#include <utility>

namespace pst::messaging {
namespace {

std::size_t PropertiesBytes(const std::vector<Property>& properties) {
  std::size_t bytes = properties.size() * sizeof(Property);
  for (const Property& property : properties) bytes += property.value.size();
  return bytes;
}

std::size_t PropertiesBytes(const std::vector<ltp::PropertyValue>& values) {
  std::size_t bytes = values.size() * sizeof(ltp::PropertyValue);
  for (const ltp::PropertyValue& value : values) bytes += value.bytes().size();
  return bytes;
}

std::size_t ContentBytes(const MessageContent& content) {
  std::size_t bytes = PropertiesBytes(content.properties);
  for (const auto& row : content.recipients) bytes += PropertiesBytes(row);
  for (const AttachmentContent& attachment : content.attachments) {
    bytes += PropertiesBytes(attachment.properties) + attachment.object_bytes.size();
    if (attachment.embedded) bytes += ContentBytes(*attachment.embedded);
  }
  return bytes;
}

std::size_t NodeBytes(const ltp::NodeContent& content) {
  std::size_t bytes = 0;
  for (const auto& block : content.blocks) bytes += block.size();
  // A large value held whole (a stream over stored blocks is counted with them).
  if (content.stream)
    if (const auto unread = content.stream->Unread()) bytes += unread->size();
  for (const ltp::SubnodeContent& subnode : content.subnodes) bytes += NodeBytes(subnode.content);
  return bytes;
}

std::size_t ContentBytes(const MessageToWrite& content) {
  if (const auto* built = std::get_if<BuiltMessage>(&content))
    return NodeBytes(built->content) + PropertiesBytes(built->properties);
  return ContentBytes(std::get<MessageContent>(content));
}

}  // namespace

MessageReadAhead::MessageReadAhead(Reader read) : read_(std::move(read)) {
  for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this, i] { ReadAll(i); });
}

MessageReadAhead::~MessageReadAhead() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void MessageReadAhead::Start(std::shared_ptr<const std::vector<Nid>> listing, std::size_t first,
                             std::optional<ContentUse> use) {
  {
    std::lock_guard lock(lock_);
    DropAll();
    listing_ = std::move(listing);
    base_ = first;
    use_ = use;
  }
  room_.notify_all();
}

void MessageReadAhead::Stop() {
  std::lock_guard lock(lock_);
  DropAll();
  listing_.reset();
}

void MessageReadAhead::DropAll() {
  slots_.clear();
  held_bytes_ = 0;
  passed_over_ = 0;
  ++start_;
}

bool MessageReadAhead::active() const {
  std::lock_guard lock(lock_);
  return listing_ != nullptr;
}

std::optional<std::size_t> MessageReadAhead::next() const {
  std::lock_guard lock(lock_);
  if (!listing_) return std::nullopt;
  return base_;
}

bool MessageReadAhead::HasRoom() const { return slots_.size() < kDepth && held_bytes_ < kBytes; }

void MessageReadAhead::DropFront(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    held_bytes_ -= slots_.front().bytes;
    slots_.pop_front();
    ++base_;
  }
}

void MessageReadAhead::PassedOver(std::size_t count) {
  passed_over_ += count;
  if (passed_over_ >= kPassedOverForFactsOnly) use_.reset();
}

void MessageReadAhead::Use(const std::optional<ContentUse>& use) {
  use_ = use;
  bool again = false;
  for (Slot& slot : slots_) {
    if (slot.use == use) continue;
    slot.use = use;
    // One being read now is read again once that read is in.
    if (slot.state == Slot::State::kReady) {
      slot.state = Slot::State::kReadAgain;
      again = true;
    }
  }
  if (again && threads_waiting_ > 0) room_.notify_all();
}

void MessageReadAhead::ReadFor(const ContentUse& use) {
  std::lock_guard lock(lock_);
  passed_over_ = 0;
  Use(use);
}

void MessageReadAhead::MadeRoom() {
  if (threads_waiting_ > 0 && slots_.size() <= kDepth / 2 && held_bytes_ <= kBytes / 2)
    room_.notify_all();
}

bool MessageReadAhead::HasWork() const {
  return (NextPosition() < ListingSize() && HasRoom()) ||
         std::any_of(slots_.begin(), slots_.end(),
                     [](const Slot& slot) { return slot.state == Slot::State::kReadAgain; });
}

std::optional<MessageReadAhead::Work> MessageReadAhead::ClaimWork() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& slot = slots_[i];
    if (slot.state != Slot::State::kReadAgain) continue;
    slot.state = Slot::State::kReading;
    return Work{start_, base_ + i, slot.nid, slot.use};
  }
  if (NextPosition() >= ListingSize() || !HasRoom()) return std::nullopt;
  const Nid nid = (*listing_)[NextPosition()];
  slots_.push_back({nid, use_, Slot::State::kReading, {}, 0});
  return Work{start_, NextPosition() - 1, nid, use_};
}

void MessageReadAhead::ReadAll(int thread) {
  pthread_setname_np(pthread_self(), "pst-read-ahead");  // for profiles and debuggers
  for (;;) {
    std::optional<Work> work;
    {
      std::unique_lock lock(lock_);
      ++threads_waiting_;
      room_.wait(lock, [&] { return stopping_ || HasWork(); });
      --threads_waiting_;
      if (stopping_) return;
      work = ClaimWork();
    }
    if (work) ReadOne(*work, thread);
  }
}

void MessageReadAhead::ReadOne(const Work& work, int thread) {
  std::pair<MessageRead, std::size_t> read;
  try {
    read = read_(work.nid, thread, work.use);
  } catch (...) {
    // Out of memory, say: the copy hears of it as of a read that failed.
    read.first.content.reset();
    read.first.content_error = std::current_exception();
    if (!read.first.info) read.first.info_error = read.first.content_error;
  }
  const std::size_t bytes =
      read.second + (read.first.content ? ContentBytes(*read.first.content) : 0);
  std::lock_guard lock(lock_);
  // Dropped while it was read, or read for a walk stopped since.
  if (work.start != start_ || work.position < base_) return;
  Slot& slot = slots_[work.position - base_];
  held_bytes_ = held_bytes_ - slot.bytes + bytes;
  slot.read = std::move(read.first);
  slot.bytes = bytes;
  // Asked for another use while it was read: its facts serve meanwhile.
  slot.state = slot.use == work.use ? Slot::State::kReady : Slot::State::kReadAgain;
  if (slot.state == Slot::State::kReadAgain && threads_waiting_ > 0) room_.notify_one();
  // Only the message the store waits for wakes it: waking it for others cost
  // more than their reads.
  if (awaited_ == slot.nid) arrived_.notify_one();
}

bool MessageReadAhead::Coming(Nid message) const {
  if (!listing_) return false;
  const std::size_t next = std::min(NextPosition(), listing_->size());
  const auto from = listing_->begin() + static_cast<std::ptrdiff_t>(next);
  const auto to =
      listing_->begin() + static_cast<std::ptrdiff_t>(std::min(listing_->size(), next + kDepth));
  return std::find(from, to, message) != to;
}

template <typename ReadEnough>
bool MessageReadAhead::WaitFor(Nid message, std::unique_lock<std::mutex>& lock,
                               ReadEnough read_enough) {
  for (;;) {
    const auto found = std::find_if(slots_.begin(), slots_.end(),
                                    [&](const Slot& slot) { return slot.nid == message; });
    if (found != slots_.end()) {
      // A copy goes down the listing: what it passed over is not asked for again.
      const auto passed = static_cast<std::size_t>(found - slots_.begin());
      DropFront(passed);
      PassedOver(passed);
      MadeRoom();
      if (read_enough(slots_.front())) return true;
    } else if (Coming(message)) {
      PassedOver(slots_.size());
      DropFront(slots_.size());  // all listed before it, and in the way of reading it
      if (threads_waiting_ > 0) room_.notify_all();
    } else {
      return false;
    }
    WaitForArrival(message, lock);
  }
}

void MessageReadAhead::WaitForArrival(Nid message, std::unique_lock<std::mutex>& lock) {
  awaited_ = message;
  arrived_.wait(lock);
  awaited_.reset();
}

std::optional<MessageInfo> MessageReadAhead::Info(Nid message) {
  std::unique_lock lock(lock_);
  const auto has_facts = [](const Slot& slot) {
    return slot.read.info || slot.read.info_error != nullptr;
  };
  if (!WaitFor(message, lock, has_facts)) return std::nullopt;
  const MessageRead& read = slots_.front().read;
  if (read.info_error) std::rethrow_exception(read.info_error);
  return read.info;
}

std::optional<MessageToWrite> MessageReadAhead::TakeContent(Nid message, const ContentUse& use) {
  std::unique_lock lock(lock_);
  if (use_ == use) use_->names = use.names;  // reads from now on know the names added since
  const auto read_for_use = [&](const Slot& slot) {
    if (slot.state == Slot::State::kReady && slot.use == use) return true;
    if (slot.use != use) Use(use);  // the copy takes messages again, for this use
    return false;
  };
  if (!WaitFor(message, lock, read_for_use)) return std::nullopt;
  passed_over_ = 0;
  MessageRead read = std::move(slots_.front().read);
  DropFront(1);
  MadeRoom();
  lock.unlock();
  if (read.content_error) std::rethrow_exception(read.content_error);
  return std::move(read.content);
}

}  // namespace pst::messaging
