/*
 * Builds a node's data tree as its bytes arrive. Append cuts a stream into blocks of the layout's
 * maximum payload, AddBlock writes one block as given, and AddExistingBlocks and AddStoredBlocks
 * take blocks from another tree. Every data block's id passes through State::AddBid, which fills a
 * level-1 XBLOCK, writes it once full and queues its id in the level-2 list. Finish writes out
 * pending bytes and returns the smallest shape that holds the data: no block, one data block, one
 * XBLOCK or an XXBLOCK. Blocks from another tree may be added only while nothing is pending.
 */
#include <algorithm>
#include <cassert>

#include "pst/ndb/database_impl.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/xblock.h"

namespace pst::ndb {

// Data blocks go out as they fill; their ids gather in `leaves` until an
// XBLOCK's worth is complete, then that XBLOCK's id moves to `xblocks`.
struct DataWriter::State {
  Database::Impl& impl;
  std::vector<std::byte> pending;  // stream bytes not yet a full block
  XBlock leaves{.level = 1};
  XBlock xblocks{.level = 2};
  // Bytes in all data blocks so far, held to the 32-bit lcbTotal.
  std::uint64_t total = 0;
  // Counts data blocks only; 0 at Finish means no data.
  std::size_t block_count = 0;

  Bid WriteIndex(XBlock& block) {
    // `true` writes the block with an internal id. The list is then emptied so the same XBlock
    // gathers the next batch.
    const Bid bid = impl.WriteBlock(SerializeXBlock(impl.layout, block), true);
    block.children.clear();
    block.total_size = 0;
    return bid;
  }

  void Add(std::span<const std::byte> bytes) {
    CheckRoom(bytes.size());
    AddBid(impl.WriteBlock(bytes, false), bytes.size());
  }

  void CheckRoom(std::size_t size) const {
    // A 64-bit sum: with total 0xFFFFF000, adding 0x2000 more bytes throws.
    if (total + size > 0xFFFFFFFF) {
      throw Error(ErrorKind::kLimit, "a node's data cannot exceed 4 GB (XBLOCK lcbTotal)");
    }
  }

  // Releases every block added so far (an XBLOCK with the blocks under it).
  void GiveBack() {
    for (Bid bid : xblocks.children) impl.Release(bid, 0);
    for (Bid bid : leaves.children) impl.Release(bid, 0);
    xblocks.children.clear();
    leaves.children.clear();
    xblocks.total_size = leaves.total_size = 0;
    total = 0;
    block_count = 0;
  }

  // Invariant: `bid` carries one reference, now owned by the tree being built.
  void AddBid(Bid bid, std::size_t size) {
    leaves.children.push_back(bid);
    leaves.total_size += static_cast<std::uint32_t>(size);
    total += size;
    ++block_count;
    if (leaves.children.size() == MaxXBlockEntries(impl.layout)) {
      // Read before WriteIndex zeroes it.
      const std::uint32_t full = leaves.total_size;
      xblocks.children.push_back(WriteIndex(leaves));
      xblocks.total_size += full;
    }
  }
};

DataWriter::DataWriter(Database& database)
    : database_(database),
      state_(std::make_unique<State>(State{*database.impl_, {}, {}, {}, 0, 0})) {
  // The State{...} initializer passes {} for both lists, which replaces the member initializers
  // that set their levels, so the levels are set again here.
  state_->leaves.level = 1;
  state_->xblocks.level = 2;
}

DataWriter::~DataWriter() = default;

void DataWriter::AddBlock(std::span<const std::byte> bytes) {
  if (bytes.size() > state_->impl.layout.max_payload()) {
    throw Error(ErrorKind::kLimit, "a heap page is larger than a data block");
  }
  state_->Add(bytes);
}

void DataWriter::AddExistingBlocks(const DataTree& tree, std::size_t first, std::size_t count) {
  // Pending bytes would fall out of order behind the added blocks.
  assert(state_->pending.empty() && first + count <= tree.block_count());
  for (std::size_t i = first; i < first + count; ++i) {
    const auto [bid, size] = tree.block(i);
    state_->CheckRoom(size);
    // Taken before AddBid, whose invariant is that the id carries a reference owned by this tree.
    database_.AddReference(bid);
    state_->AddBid(bid, size);
  }
}

void DataWriter::Append(std::span<const std::byte> bytes) {
  const std::size_t block_size = state_->impl.layout.max_payload();
  std::vector<std::byte>& pending = state_->pending;
  while (!bytes.empty()) {
    // Full blocks go from the caller's span without a copy into `pending`.
    if (pending.empty() && bytes.size() >= block_size) {
      state_->Add(bytes.first(block_size));
      bytes = bytes.subspan(block_size);
      continue;
    }
    // With `pending` holding B - 10 bytes of a B-byte block and 30 arriving, 10 complete the block
    // and the other 20 start the next.
    const std::size_t take = std::min(block_size - pending.size(), bytes.size());
    pending.insert(pending.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
    bytes = bytes.subspan(take);
    if (pending.size() == block_size) {
      state_->Add(pending);
      pending.clear();
    }
  }
}

std::optional<Error> DataWriter::AddStoredBlocks(const DataTree& source,
                                                 PrefetchedBlocks prefetched) {
  State& state = *state_;
  assert(state.pending.empty() && state.block_count == 0);
  // The whole source is checked once here; AddBid below does no check.
  state.CheckRoom(source.size());
  const Database::Impl& from = *source.database_->impl_;
  // Blocks coded for another file's encryption are read again.
  const PrefetchedBlocks::Read* read = prefetched.read_.get();
  // Bytes prefetched under another encryption are not used.
  if (read && read->encryption != state.impl.header.encryption) read = nullptr;
  // A prefetch failure is returned before anything is written.
  if (read && read->error) return read->error;
  std::vector<BlockEntry> run;
  std::vector<BlockEntry> moved;
  std::size_t run_index = 0;
  for (std::size_t first = 0; first < source.block_count(); ++run_index) {
    const std::size_t count = std::max<std::size_t>(source.WholeBlockRun(first, SIZE_MAX), 1);
    source.RunEntries(first, count, run);
    // run_index counts runs as WholeBlockRun splits them here and picks the prefetched run in the
    // same order.
    const PrefetchedBlocks::Read::Run* run_read = read ? &read->runs[run_index] : nullptr;
    if (auto error =
            state.impl.CopyStoredRun(from, run, run_read ? run_read->bytes : std::span<std::byte>{},
                                     run_read ? run_read->owner : nullptr, moved)) {
      // Releases every block added so far and leaves the writer empty.
      state.GiveBack();
      return error;
    }
    // `moved` holds the entries of this run's blocks as written in this file.
    for (const BlockEntry& block : moved) state.AddBid(block.bid, block.size);
    first += count;
  }
  return std::nullopt;
}

Bid DataWriter::Finish() {
  State& state = *state_;
  if (!state.pending.empty()) {
    state.Add(state.pending);
    state.pending.clear();
  }
  if (state.block_count == 0) return 0;
  if (state.xblocks.children.empty()) {
    // One data block is the tree itself, with no XBLOCK.
    if (state.leaves.children.size() == 1) return state.leaves.children.front();
    return state.WriteIndex(state.leaves);
  }
  // The last, partly filled XBLOCK.
  if (!state.leaves.children.empty()) {
    const std::uint32_t size = state.leaves.total_size;
    state.xblocks.children.push_back(state.WriteIndex(state.leaves));
    state.xblocks.total_size += size;
  }
  // Reached when the data filled exactly one XBLOCK.
  if (state.xblocks.children.size() == 1) return state.xblocks.children.front();
  // One XXBLOCK holds at most as many XBLOCK ids as an XBLOCK holds block ids.
  if (state.xblocks.children.size() > MaxXBlockEntries(state.impl.layout)) {
    throw Error(ErrorKind::kLimit, "a node's data is too large for an XXBLOCK");
  }
  return state.WriteIndex(state.xblocks);
}

}  // namespace pst::ndb
