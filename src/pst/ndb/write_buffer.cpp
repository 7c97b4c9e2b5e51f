/*
 * Opens, fills and hands over the single run a WriteBuffer holds; HandOver passes the buffer and
 * its borrowed pieces to WriteBehind::Submit and keeps whatever buffer Submit returns.
 */
#include "pst/ndb/write_buffer.h"

#include <cassert>
#include <utility>

namespace pst::ndb {

std::span<std::byte> WriteBuffer::Start(std::uint64_t offset, std::size_t count) {
  assert(empty() && count <= kCapacity);
  // A buffer is allocated, uninitialized, only when none is held, as after a Submit that gave none
  // back.
  if (!bytes_) bytes_ = std::make_unique_for_overwrite<std::byte[]>(kCapacity);
  offset_ = offset;
  size_ = count;
  return std::span(bytes_.get(), count);
}

void WriteBuffer::Borrow(std::uint64_t offset, std::span<const std::byte> bytes,
                         std::shared_ptr<const void> owner) {
  assert(offset >= offset_ && offset + bytes.size() <= offset_ + size_);
  // at is stored relative to the run's start: offset 4096 in a run at 4000 gives 96.
  borrowed_.push_back({static_cast<std::size_t>(offset - offset_), bytes, std::move(owner)});
}

void WriteBuffer::HandOver(WriteBehind& writer) {
  const std::size_t size = std::exchange(size_, 0);
  written_end_ = std::max(written_end_, offset_ + size);
  bytes_ = writer.Submit(std::move(bytes_), size, offset_, std::move(borrowed_));
  borrowed_.clear();
}

void WriteBuffer::Drop() {
  size_ = 0;
  borrowed_.clear();
}

}  // namespace pst::ndb
