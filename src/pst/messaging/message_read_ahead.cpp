/*
 * Runs kThreads reader threads that claim work from a ReadAheadWindow, call the Reader for one
 * message each and store the result back in the window. The copy's thread asks for messages in
 * listing order through Info and TakeContent, which wait on ReadAheadWakeups until the front slot
 * holds enough. Every access to the window and to stopping_ happens under lock_, while the Reader
 * runs unlocked so the threads read side by side. Stored bytes are estimates that let the window
 * bound memory.
 */
#include "pst/messaging/message_read_ahead.h"

#include <pthread.h>

#include <utility>

namespace pst::messaging {
namespace {

// Each element's struct size plus its value bytes.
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

// Attached messages are counted to any depth.
std::size_t ContentBytes(const MessageContent& content) {
  std::size_t bytes = PropertiesBytes(content.properties);
  for (const auto& row : content.recipients) bytes += PropertiesBytes(row);
  for (const AttachmentContent& attachment : content.attachments) {
    bytes += PropertiesBytes(attachment.properties) + attachment.object_bytes.size();
    if (attachment.embedded) bytes += ContentBytes(*attachment.embedded);
  }
  return bytes;
}

// A built node's bytes: its blocks, a stream's whole unread value, and its subnodes to any depth.
std::size_t NodeBytes(const ltp::NodeContent& content) {
  std::size_t bytes = 0;
  for (const auto& block : content.blocks) bytes += block.size();
  // A large value held whole (a stream over stored blocks is counted with them).
  if (content.stream)
    if (const auto unread = content.stream->Unread()) bytes += unread->size();
  for (const ltp::SubnodeContent& subnode : content.subnodes) bytes += NodeBytes(subnode.content);
  return bytes;
}

// A built message counts its node and its row values; an unbuilt one its content.
std::size_t ContentBytes(const MessageToWrite& content) {
  if (const auto* built = std::get_if<BuiltMessage>(&content))
    return NodeBytes(built->content) + PropertiesBytes(built->properties);
  return ContentBytes(std::get<MessageContent>(content));
}

}  // namespace

MessageReadAhead::MessageReadAhead(Reader read) : read_(std::move(read)) {
  // Threads start in the body, once read_ and the window exist, so no thread sees a half-built
  // object.
  for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this, i] { ReadAll(i); });
}

MessageReadAhead::~MessageReadAhead() {
  {
    std::lock_guard lock(lock_);
    // Set under the lock so a reader cannot test its wait predicate between the set and the wake
    // and then sleep for good.
    stopping_ = true;
  }
  wakeups_.WakeAllReaders();
  for (std::thread& thread : threads_) thread.join();
}

void MessageReadAhead::Start(std::shared_ptr<const std::vector<Nid>> listing, std::size_t first,
                             std::optional<ContentUse> use) {
  {
    std::lock_guard lock(lock_);
    window_.Start(std::move(listing), first, std::move(use));
  }
  // Readers find the new work through HasWork once woken.
  wakeups_.WakeAllReaders();
}

void MessageReadAhead::Stop() {
  std::lock_guard lock(lock_);
  window_.Stop();
}

bool MessageReadAhead::active() const {
  std::lock_guard lock(lock_);
  return window_.active();
}

std::optional<std::size_t> MessageReadAhead::next() const {
  std::lock_guard lock(lock_);
  if (!window_.active()) return std::nullopt;
  return window_.base();
}

void MessageReadAhead::Use(const std::optional<ContentUse>& use) {
  // Called with lock_ held; wakes readers only when the window reports the use changed what there
  // is to read.
  if (window_.Use(use)) wakeups_.WakeReaders();
}

void MessageReadAhead::ReadFor(const ContentUse& use) {
  std::lock_guard lock(lock_);
  window_.ResetPassedOver();
  Use(use);
}

void MessageReadAhead::MadeRoom() {
  // Wakes readers only once the window is half empty, not for each message taken.
  if (window_.HalfEmpty()) wakeups_.WakeReaders();
}

void MessageReadAhead::ReadAll(int thread) {
  pthread_setname_np(pthread_self(), "pst-read-ahead");  // for profiles and debuggers
  for (;;) {
    std::optional<Work> work;
    {
      std::unique_lock lock(lock_);
      wakeups_.WaitForWork(lock, [&] { return stopping_ || window_.HasWork(); });
      // Stopping wins over pending work.
      if (stopping_) return;
      // May yield nothing when another thread claimed the work first; the loop then waits again.
      work = window_.ClaimWork();
    }
    // The read runs with lock_ released.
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
    // When the Reader threw before giving facts, Info gets the same error instead of waiting for
    // facts that will not come.
    if (!read.first.info) read.first.info_error = read.first.content_error;
  }
  const std::size_t bytes =
      read.second + (read.first.content ? ContentBytes(*read.first.content) : 0);
  std::lock_guard lock(lock_);
  // Null when the slot was dropped meanwhile by Stop or a new Start; the read is then discarded.
  const Slot* slot = window_.Store(work, std::move(read.first), bytes);
  if (!slot) return;
  // The use changed while this read ran, so one reader is woken to read the slot again.
  if (slot->state == Slot::State::kReadAgain) wakeups_.WakeReader();
  wakeups_.Arrived(slot->nid);
}

template <typename ReadEnough>
bool MessageReadAhead::WaitFor(Nid message, std::unique_lock<std::mutex>& lock,
                               ReadEnough read_enough) {
  for (;;) {
    switch (window_.PassOverTo(message)) {
      case ReadAheadWindow::Ahead::kAtFront:
        MadeRoom();
        // A front slot not yet read enough falls through to wait for its arrival.
        if (read_enough(window_.front())) return true;
        break;
      case ReadAheadWindow::Ahead::kComing:
        // Not yet at the front: readers are woken so the window keeps filling, then this thread
        // waits.
        wakeups_.WakeReaders();
        break;
      // The message is not in the window's reach; nothing is dropped.
      case ReadAheadWindow::Ahead::kNotComing:
        return false;
    }
    wakeups_.WaitForArrival(message, lock);
  }
}

std::optional<MessageInfo> MessageReadAhead::Info(Nid message) {
  std::unique_lock lock(lock_);
  // Facts are there once the slot holds either the info or the error reading it.
  const auto has_facts = [](const Slot& slot) {
    return slot.read.info || slot.read.info_error != nullptr;
  };
  if (!WaitFor(message, lock, has_facts)) return std::nullopt;
  const MessageRead& read = window_.front().read;
  if (read.info_error) std::rethrow_exception(read.info_error);
  return read.info;
}

std::optional<MessageToWrite> MessageReadAhead::TakeContent(Nid message, const ContentUse& use) {
  std::unique_lock lock(lock_);
  window_.KeepNames(use);  // reads from now on know the names added since
  // A slot read for another use, or for facts only, counts as not ready, and Use asks for it to be
  // read again for this use.
  const auto read_for_use = [&](const Slot& slot) {
    if (slot.state == Slot::State::kReady && slot.use == use) return true;
    if (slot.use != use) Use(use);  // the copy takes messages again, for this use
    return false;
  };
  if (!WaitFor(message, lock, read_for_use)) return std::nullopt;
  window_.ResetPassedOver();
  MessageRead read = window_.TakeFront();
  MadeRoom();
  // The lock is released before rethrowing or handing the content out.
  lock.unlock();
  if (read.content_error) std::rethrow_exception(read.content_error);
  return std::move(read.content);
}

}  // namespace pst::messaging
