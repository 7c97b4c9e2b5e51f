#pragma once

// Memory for blocks read ahead of a copy (DataTree::WithStoredBlocks), handed
// out from 1 MiB chunks that come back for reuse once nothing holds them: a
// copy streaming gigabytes through it touches no fresh memory, which costs
// page faults and, as it is given back, interrupts to every processor.

#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <utility>

namespace pst::ndb {

class BlockMemory {
 public:
  static constexpr std::size_t kChunkSize = 1 << 20;

  BlockMemory();
  ~BlockMemory();
  BlockMemory(const BlockMemory&) = delete;
  BlockMemory& operator=(const BlockMemory&) = delete;

  // `size` bytes, and what keeps them: they go back for reuse once the last
  // copy of it goes, whether or not this object is still there. Safe from
  // several threads at once. Requires: size <= kChunkSize.
  std::pair<std::span<std::byte>, std::shared_ptr<const void>> Allocate(std::size_t size);

 private:
  struct Pool;
  std::shared_ptr<Pool> pool_;
  std::mutex mutex_;
  std::shared_ptr<std::byte> chunk_;  // being handed out, from its start
  std::size_t used_ = 0;
};

}  // namespace pst::ndb
