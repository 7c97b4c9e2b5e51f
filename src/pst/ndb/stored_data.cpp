// Data trees copied between files as their blocks are stored: read straight
// into place, checked once, only each trailer's id and signature rewritten.

#include <algorithm>
#include <cassert>

#include "pst/ndb/block_trailer.h"
#include "pst/ndb/cyclic_encoding.h"
#include "pst/ndb/data_encoding.h"
#include "pst/ndb/database_impl.h"
#include "pst/ndb/ndb.h"

namespace pst::ndb {
namespace {

// Reads blocks lying back to back in `source` into `room` and checks each
// (trailer and CRC); the source's failure comes back as the error.
std::optional<Error> FillFromSource(const Database::Impl& source,
                                    std::span<const BlockEntry> blocks, std::span<std::byte> room) {
  try {
    for (const BlockEntry& block : blocks) source.RequirePlausible(block);
    // A file only read may be read by another thread meanwhile (a store
    // reading ahead): its shared read keeps nothing that thread uses.
    if (source.file->writable())
      source.file->Read(blocks.front().ib, room, "block");
    else
      source.file->ReadShared(blocks.front().ib, room, "block");
    std::size_t at = 0;
    for (const BlockEntry& block : blocks) {
      const std::size_t disk = BlockDiskSize(source.layout, block.size);
      CheckBlock(source.layout, room.subspan(at, disk), block.bid, block.ib, block.size);
      at += disk;
    }
  } catch (const Error& error) {
    return error;
  }
  return std::nullopt;
}

// Blocks read as `from` stores them, made as `to` stores them: each one's
// data decoded and encoded again (under high encryption keyed by its source
// id, which its new id codes alike) and its CRC written anew.
void Recode(const Layout& layout, std::span<std::byte> stored, std::span<const BlockEntry> blocks,
            Encryption from, Encryption to) {
  if (from == to) return;
  std::size_t at = 0;
  for (const BlockEntry& block : blocks) {
    const std::size_t disk = BlockDiskSize(layout, block.size);
    const std::span<std::byte> one = stored.subspan(at, disk);
    DecodeData(from, one.first(block.size), block.bid);
    EncodeData(to, one.first(block.size), block.bid);
    RewriteCrc(layout, one, block.size);
    at += disk;
  }
}

std::uint64_t DiskBytes(const Layout& layout, std::span<const BlockEntry> blocks) {
  std::uint64_t bytes = 0;
  for (const BlockEntry& block : blocks) bytes += BlockDiskSize(layout, block.size);
  return bytes;
}

}  // namespace

std::uint64_t DataTree::stored_size() const {
  std::uint64_t bytes = 0;
  for (const Block& block : blocks_) bytes += BlockDiskSize(database_->impl_->layout, block.size);
  return bytes;
}

PrefetchedBlocks::PrefetchedBlocks() = default;
PrefetchedBlocks::~PrefetchedBlocks() = default;
PrefetchedBlocks::PrefetchedBlocks(PrefetchedBlocks&&) noexcept = default;
PrefetchedBlocks& PrefetchedBlocks::operator=(PrefetchedBlocks&&) noexcept = default;

PrefetchedBlocks DataTree::PrefetchBlocks(BlockMemory& memory, Encryption encryption) const {
  const Database::Impl& source = *database_->impl_;
  static_assert(kMaxRunBytes <= BlockMemory::kChunkSize);
  PrefetchedBlocks prefetched;
  prefetched.read_ = std::make_unique<PrefetchedBlocks::Read>();
  PrefetchedBlocks::Read& read = *prefetched.read_;
  read.encryption = encryption;
  std::vector<BlockEntry> run;
  for (std::size_t first = 0; first < blocks_.size();) {
    const std::size_t count = std::max<std::size_t>(WholeBlockRun(first, SIZE_MAX), 1);
    RunEntries(first, count, run);
    auto [bytes, owner] = memory.Allocate(DiskBytes(source.layout, run));
    read.error = FillFromSource(source, run, bytes);
    if (read.error) break;
    Recode(source.layout, bytes, run, source.header.encryption, encryption);
    read.runs.push_back({bytes, std::move(owner)});
    first += count;
  }
  return prefetched;
}

void DataTree::RunEntries(std::size_t first, std::size_t count,
                          std::vector<BlockEntry>& entries) const {
  entries.clear();
  for (std::size_t i = first; i < first + count; ++i)
    entries.push_back(
        {blocks_[i].bid, blocks_[i].ib, static_cast<std::uint16_t>(blocks_[i].size), 0});
}

bool Database::TakesStoredData(const Database& source) const {
  if (&source == this || source.format() != format()) return false;
  // High encryption codes a block by the low 32 bits of its id; a copy's id
  // must code alike, and only a Unicode file's 64-bit ids have room for that.
  // Another encryption is taken too: the blocks are coded again as they are
  // copied, cut and sized as they were.
  return encryption() != Encryption::kHigh || format() == Format::kUnicode;
}

StoredCopy Database::WriteStoredData(const DataTree& source, PrefetchedBlocks prefetched) {
  // A run of blocks read as one is placed in one piece.
  static_assert(DataTree::kMaxRunBytes <= File::kWriteBufferSize);
  assert(source.database() && TakesStoredData(*source.database()));
  DataWriter writer(*this);
  if (auto error = writer.AddStoredBlocks(source, std::move(prefetched)))
    return {0, std::move(error)};
  return {writer.Finish(), std::nullopt};
}

Bid Database::Impl::NextStoredBlockBid(Bid bid) {
  if (header.encryption != Encryption::kHigh) return NextBlockBid(false);
  const Bid next = header.next_block_bid;
  std::uint64_t high = next >> 32;
  auto low = NextKeyCodingAlike(static_cast<std::uint32_t>(bid), static_cast<std::uint32_t>(next));
  if (!low) {  // none left below the next 2^32: its first has one
    low = NextKeyCodingAlike(static_cast<std::uint32_t>(bid), 0);
    ++high;
  }
  const Bid alike = (high << 32) | *low;
  header.next_block_bid = alike + 4;
  return alike;
}

std::optional<Error> Database::Impl::CopyStoredRun(const Impl& source,
                                                   std::span<const BlockEntry> run,
                                                   std::span<std::byte> read,
                                                   const std::shared_ptr<const void>& owner,
                                                   std::vector<BlockEntry>& moved) {
  assert(&source != this && !run.empty());
  EnsureWritable();
  changed = true;
  moved.clear();
  for (const BlockEntry& block : run) {
    const std::size_t disk = BlockDiskSize(layout, block.size);
    const Bid bid = NextStoredBlockBid(block.bid);
    moved.push_back({bid, allocator->Allocate(disk, kBlockAlignment), block.size, 1});
  }
  const auto disk_end = [&](std::size_t i) {
    return moved[i].ib + BlockDiskSize(layout, moved[i].size);
  };
  // Blocks that came out back to back here too are placed and read as one.
  for (std::size_t first = 0; first < moved.size();) {
    std::size_t end = first + 1;
    while (end < moved.size() && moved[end].ib == disk_end(end - 1)) ++end;
    const std::uint64_t start = moved[first].ib;
    const auto size = static_cast<std::size_t>(disk_end(end - 1) - start);
    std::span<std::byte> room;
    if (!read.empty()) {
      room = read.subspan(run[first].ib - run.front().ib, size);
    } else {
      room = file->Place(start, size);
      if (auto error = FillFromSource(source, run.subspan(first, end - first), room)) {
        for (const BlockEntry& block : moved)
          allocator->Free(block.ib, BlockDiskSize(layout, block.size));
        return error;
      }
      Recode(layout, room, run.subspan(first, end - first), source.header.encryption,
             header.encryption);
    }
    for (std::size_t i = first; i < end; ++i) {
      ResealMovedBlock(layout, room.subspan(moved[i].ib - start, disk_end(i) - moved[i].ib),
                       moved[i].bid, moved[i].ib);
    }
    if (!read.empty()) file->WriteBorrowed(start, room, owner);
    first = end;
  }
  for (const BlockEntry& block : moved) {
    uncommitted_bytes += BlockDiskSize(layout, block.size);
    bbt.Put(block);
  }
  return std::nullopt;
}

}  // namespace pst::ndb
