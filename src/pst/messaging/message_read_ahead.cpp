#include "pst/messaging/message_read_ahead.h"

#include <algorithm>
#include <utility>

namespace pst::messaging {
namespace {

std::size_t PropertiesBytes(const std::vector<Property>& properties) {
  std::size_t bytes = properties.size() * sizeof(Property);
  for (const Property& property : properties) bytes += property.value.size();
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

}  // namespace

MessageReadAhead::MessageReadAhead(std::vector<Nid> listing, std::size_t first, bool as_stored,
                                   Reader read)
    : listing_(std::move(listing)), as_stored_(as_stored), read_(std::move(read)), base_(first) {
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

bool MessageReadAhead::HasRoom() const { return slots_.size() < kDepth && ready_bytes_ < kBytes; }

void MessageReadAhead::DropFront(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    ready_bytes_ -= slots_.front().bytes;
    slots_.pop_front();
    ++base_;
  }
}

void MessageReadAhead::MadeRoom() {
  if (threads_waiting_ > 0 && slots_.size() <= kDepth / 2 && ready_bytes_ <= kBytes / 2)
    room_.notify_all();
}

void MessageReadAhead::ReadAll(int thread) {
  for (;;) {
    std::size_t position;
    Nid nid;
    {
      std::unique_lock lock(lock_);
      ++threads_waiting_;
      room_.wait(lock,
                 [&] { return stopping_ || (NextPosition() < listing_.size() && HasRoom()); });
      --threads_waiting_;
      if (stopping_) return;
      position = NextPosition();
      nid = listing_[position];
      slots_.push_back({nid});
    }
    ReadOne(position, nid, thread);
  }
}

void MessageReadAhead::ReadOne(std::size_t position, Nid nid, int thread) {
  std::pair<MessageRead, std::size_t> read;
  try {
    read = read_(nid, thread);
  } catch (...) {
    // Out of memory, say: the copy hears of it as of a read that failed.
    read.first.content.reset();
    read.first.content_error = std::current_exception();
    if (!read.first.info) read.first.info_error = read.first.content_error;
  }
  const std::size_t bytes =
      read.second + (read.first.content ? ContentBytes(*read.first.content) : 0);
  std::lock_guard lock(lock_);
  if (position < base_) return;  // dropped while it was read
  Slot& slot = slots_[position - base_];
  slot.read = std::move(read.first);
  slot.bytes = bytes;
  slot.ready = true;
  ready_bytes_ += bytes;
  if (store_waits_) arrived_.notify_one();
}

bool MessageReadAhead::Coming(Nid message) const {
  const std::size_t next = std::min(NextPosition(), listing_.size());
  const auto from = listing_.begin() + static_cast<std::ptrdiff_t>(next);
  const auto to =
      listing_.begin() + static_cast<std::ptrdiff_t>(std::min(listing_.size(), next + kDepth));
  return std::find(from, to, message) != to;
}

bool MessageReadAhead::WaitFor(Nid message, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    const auto found = std::find_if(slots_.begin(), slots_.end(),
                                    [&](const Slot& slot) { return slot.nid == message; });
    if (found != slots_.end()) {
      // A copy goes down the listing: what it passed over is not asked for again.
      DropFront(static_cast<std::size_t>(found - slots_.begin()));
      MadeRoom();
      if (slots_.front().ready) return true;
    } else if (Coming(message)) {
      DropFront(slots_.size());  // all listed before it, and in the way of reading it
      if (threads_waiting_ > 0) room_.notify_all();
    } else {
      return false;
    }
    store_waits_ = true;
    arrived_.wait(lock);
    store_waits_ = false;
  }
}

std::optional<MessageInfo> MessageReadAhead::Info(Nid message) {
  std::unique_lock lock(lock_);
  if (!WaitFor(message, lock)) return std::nullopt;
  const MessageRead& read = slots_.front().read;
  if (read.info_error) std::rethrow_exception(read.info_error);
  return read.info;
}

std::optional<MessageContent> MessageReadAhead::TakeContent(Nid message) {
  std::unique_lock lock(lock_);
  if (!WaitFor(message, lock)) return std::nullopt;
  MessageRead read = std::move(slots_.front().read);
  DropFront(1);
  MadeRoom();
  lock.unlock();
  if (read.content_error) std::rethrow_exception(read.content_error);
  return std::move(read.content);
}

}  // namespace pst::messaging
