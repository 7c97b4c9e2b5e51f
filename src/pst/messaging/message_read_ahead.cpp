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
                                   std::mutex& store_reads, Reader read)
    : listing_(std::move(listing)),
      as_stored_(as_stored),
      store_reads_(store_reads),
      read_(std::move(read)),
      next_(first),
      thread_([this] { ReadAll(); }) {}

MessageReadAhead::~MessageReadAhead() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  room_.notify_one();
  thread_.join();
}

bool MessageReadAhead::HasRoom() const {
  return queue_.size() < kDepth && (queue_.empty() || queued_bytes_ < kBytes);
}

MessageRead MessageReadAhead::PopFront() {
  queued_bytes_ -= queue_.front().bytes;
  MessageRead read = std::move(queue_.front().read);
  queue_.pop_front();
  return read;
}

void MessageReadAhead::MadeRoom() {
  if (thread_waits_ && queue_.size() <= kDepth / 2 && queued_bytes_ <= kBytes / 2)
    room_.notify_one();
}

void MessageReadAhead::ReadAll() {
  try {
    for (;;) {
      Nid nid;
      {
        std::unique_lock lock(lock_);
        thread_waits_ = true;
        room_.wait(lock, [&] { return stopping_ || (next_ < listing_.size() && HasRoom()); });
        thread_waits_ = false;
        if (stopping_) return;
        nid = listing_[next_];
      }
      MessageRead read;
      {
        std::lock_guard reads(store_reads_);
        read = read_(nid);
      }
      const std::size_t bytes = read.content ? ContentBytes(*read.content) : 0;
      std::lock_guard lock(lock_);
      queue_.push_back({std::move(read), bytes});
      queued_bytes_ += bytes;
      ++next_;
      if (store_waits_) arrived_.notify_one();
    }
  } catch (...) {
    // Out of memory, say: the rest is read when it is asked for.
    std::lock_guard lock(lock_);
    next_ = listing_.size();
    if (store_waits_) arrived_.notify_one();
  }
}

bool MessageReadAhead::Coming(Nid message) const {
  const auto from = listing_.begin() + static_cast<std::ptrdiff_t>(next_);
  const auto to =
      listing_.begin() + static_cast<std::ptrdiff_t>(std::min(listing_.size(), next_ + kDepth));
  return next_ < listing_.size() && std::find(from, to, message) != to;
}

bool MessageReadAhead::WaitFor(Nid message, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    for (std::size_t i = 0; i < queue_.size(); ++i) {
      if (queue_[i].read.nid != message) continue;
      // A copy goes down the listing: what it passed over is not asked for again.
      for (std::size_t dropped = 0; dropped < i; ++dropped) PopFront();
      MadeRoom();
      return true;
    }
    if (!Coming(message)) return false;
    queue_.clear();  // all listed before it, and in the way of reading it
    queued_bytes_ = 0;
    if (thread_waits_) room_.notify_one();
    store_waits_ = true;
    arrived_.wait(lock);
    store_waits_ = false;
  }
}

std::optional<MessageInfo> MessageReadAhead::Info(Nid message) {
  std::unique_lock lock(lock_);
  if (!WaitFor(message, lock)) return std::nullopt;
  const MessageRead& read = queue_.front().read;
  if (read.info_error) std::rethrow_exception(read.info_error);
  return read.info;
}

std::optional<MessageContent> MessageReadAhead::TakeContent(Nid message) {
  std::unique_lock lock(lock_);
  if (!WaitFor(message, lock)) return std::nullopt;
  MessageRead read = PopFront();
  MadeRoom();
  lock.unlock();
  if (read.content_error) std::rethrow_exception(read.content_error);
  return std::move(read.content);
}

}  // namespace pst::messaging
