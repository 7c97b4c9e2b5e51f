// Memory for blocks read ahead: handed out from chunks that come back for
// reuse once nothing holds them, even after the memory object is gone.

#include "pst/ndb/block_memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace pst::ndb {
namespace {

TEST(BlockMemory, HandsOutChunksAgainOnceLetGo) {
  BlockMemory memory;
  std::set<const std::byte*> chunks;
  for (int round = 0; round < 50; ++round) {
    // Three chunks' worth, held together, then let go of.
    std::vector<std::shared_ptr<const void>> held;
    for (int i = 0; i < 12; ++i) {
      auto [bytes, owner] = memory.Allocate(BlockMemory::kChunkSize / 4);
      std::memset(bytes.data(), i, bytes.size());
      chunks.insert(static_cast<const std::byte*>(owner.get()));
      held.push_back(std::move(owner));
    }
  }
  EXPECT_LE(chunks.size(), 4u);  // the same few, not fresh memory each round
}

TEST(BlockMemory, BytesOutliveTheMemoryObject) {
  std::shared_ptr<const void> owner;
  std::span<std::byte> bytes;
  {
    BlockMemory memory;
    std::tie(bytes, owner) = memory.Allocate(BlockMemory::kChunkSize);
  }
  std::memset(bytes.data(), 0x5A, bytes.size());
  EXPECT_EQ(bytes.back(), std::byte{0x5A});
}

}  // namespace
}  // namespace pst::ndb
