/*
 * Hands out byte ranges by bumping an offset through a current 1 MiB chunk, and replaces the chunk
 * when a request does not fit. Chunks come from a shared Pool of freed ones, and each chunk
 * returns to that pool when the last shared_ptr to it is dropped.
 */
#include "pst/ndb/block_memory.h"

#include <cassert>
#include <vector>

namespace pst::ndb {

struct BlockMemory::Pool {
  std::mutex mutex;
  std::vector<std::unique_ptr<std::byte[]>> free;

  std::unique_ptr<std::byte[]> Take() {
    {
      std::lock_guard lock(mutex);
      if (!free.empty()) {
        auto chunk = std::move(free.back());
        free.pop_back();
        return chunk;
      }
    }
    // The contents are left uninitialised.
    return std::make_unique_for_overwrite<std::byte[]>(kChunkSize);
  }

  void Give(std::byte* chunk) {
    std::lock_guard lock(mutex);
    free.emplace_back(chunk);
  }
};

BlockMemory::BlockMemory() : pool_(std::make_shared<Pool>()) {}

BlockMemory::~BlockMemory() = default;

std::pair<std::span<std::byte>, std::shared_ptr<const void>> BlockMemory::Allocate(
    std::size_t size) {
  assert(size <= kChunkSize);
  std::lock_guard lock(mutex_);
  // Example: with 1,000,000 bytes used, a 100,000-byte request would pass 1,048,576, so a new
  // chunk is started and the old chunk's tail goes unused.
  if (!chunk_ || used_ + size > kChunkSize) {
    // The chunk returns to the pool, which lives as long as any chunk does.
    chunk_ = std::shared_ptr<std::byte>(pool_->Take().release(),
                                        [pool = pool_](std::byte* chunk) { pool->Give(chunk); });
    used_ = 0;
  }
  const std::span<std::byte> bytes(chunk_.get() + used_, size);
  used_ += size;
  // The returned shared_ptr shares ownership of the whole chunk, so the chunk stays out of the
  // pool while any range from it is held.
  return {bytes, chunk_};
}

}  // namespace pst::ndb
