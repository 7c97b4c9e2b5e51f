/*
 * ReadData flattens a node's data into a list of data blocks, each with its offset in the node's
 * stream, by going through at most two XBLOCK levels and checking sizes on the way. Read finds the
 * block holding an offset by binary search. Whole blocks are decoded straight into the caller's
 * buffer, and runs of blocks that lie next to each other on disk share one file view through
 * VisitRun, which ReadAll also uses. A tree keeps a pointer to its Database; In rebinds a copy to
 * another one.
 */
#include <algorithm>
#include <cstring>

#include "pst/ndb/database_impl.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/xblock.h"

namespace pst::ndb {

DataTree Database::ReadData(Bid bid) const {
  DataTree tree;
  tree.database_ = this;
  // Bid 0 means no data: an empty tree of size 0.
  if (bid == 0) return tree;
  Impl& impl = *impl_;
  auto add_data_block = [&](Bid block) {
    if (IsInternal(block)) {
      throw Error(ErrorKind::kCorrupt, "XBLOCK entry is not a data block",
                  At{.bid = block, .structure = "XBLOCK"});
    }
    const BlockEntry entry = impl.FindBlock(block);
    // Each block's offset is the running total before it, so the offsets ascend from 0, which
    // Read's upper_bound relies on.
    tree.blocks_.push_back({entry.bid, tree.size_, entry.size, entry.ib});
    tree.size_ += entry.size;
    // Shared blocks could make a small file claim gigabytes; no sound tree
    // holds more data, or more blocks, than the file.
    if (tree.size_ > impl.file->size() ||
        tree.blocks_.size() > impl.file->size() / kBlockAlignment) {
      throw Error(ErrorKind::kCorrupt, "XBLOCK tree claims more data than the file holds",
                  At{.bid = bid, .structure = "XBLOCK"});
    }
  };
  if (!IsInternal(bid)) {
    add_data_block(bid);
    return tree;
  }
  const XBlock top = ParseXBlock(impl.layout, *impl.ReadDataBlock(bid), bid);
  // Only at level 1 is the child count the block count.
  if (top.level == 1) tree.blocks_.reserve(top.children.size());
  for (Bid child : top.children) {
    if (top.level == 1) {
      add_data_block(child);
      continue;
    }
    // Any level other than 1 is handled as an XXBLOCK: its children must be level-1 XBLOCKs, so no
    // deeper tree is accepted.
    if (!IsInternal(child)) {
      throw Error(ErrorKind::kCorrupt, "XXBLOCK entry is not an XBLOCK",
                  At{.bid = child, .structure = "XXBLOCK"});
    }
    const XBlock middle = ParseXBlock(impl.layout, *impl.ReadDataBlock(child), child);
    if (middle.level != 1) {
      throw Error(ErrorKind::kCorrupt, "XXBLOCK entry is not an XBLOCK",
                  At{.bid = child, .structure = "XXBLOCK"});
    }
    for (Bid leaf : middle.children) add_data_block(leaf);
  }
  // Only the top block's lcbTotal is compared; middle XBLOCKs' totals are not checked here.
  if (tree.size_ != top.total_size) {
    throw Error(ErrorKind::kCorrupt, "XBLOCK lcbTotal does not match its data blocks",
                At{.bid = bid, .structure = "XBLOCK"});
  }
  return tree;
}

std::vector<std::byte> DataTree::ReadBlock(std::size_t index) const {
  // at throws std::out_of_range for an index past the last block.
  const Block& block = blocks_.at(index);
  // Read straight rather than kept in the block cache: a reader holds the
  // pages of its node itself, so each is read once.
  std::vector<std::byte> data(block.size);
  database_->impl_->ReadDataBlockInto(
      BlockEntry{block.bid, block.ib, static_cast<std::uint16_t>(block.size), 0}, data);
  return data;
}

void DataTree::Read(std::uint64_t offset, std::span<std::byte> out) const {
  // Ordered so the subtraction cannot underflow. With size 100 and offset 90, a 20-byte read
  // throws because 20 > 10. An empty read at offset == size_ passes, and the loop below never
  // runs.
  if (offset > size_ || out.size() > size_ - offset) {
    throw Error(ErrorKind::kCorrupt, "a read runs past the end of the node's data",
                At{.offset = offset, .bid = blocks_.empty() ? 0 : blocks_.front().bid});
  }
  // The first block starting after `offset`; the one before it holds `offset`. With offsets 0,
  // 8000 and 16000, offset 9000 gives index 1.
  auto after = std::upper_bound(blocks_.begin(), blocks_.end(), offset,
                                [](std::uint64_t at, const Block& b) { return at < b.offset; });
  std::size_t index = static_cast<std::size_t>(after - blocks_.begin()) - 1;
  for (std::size_t done = 0; done < out.size(); ++index) {
    const Block& block = blocks_[index];
    const BlockEntry entry{block.bid, block.ib, static_cast<std::uint16_t>(block.size), 0};
    // Nonzero only in the first block read.
    const std::uint64_t within = offset + done - block.offset;
    const auto count =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size - within, out.size() - done));
    // The whole block lies inside the request.
    if (count == block.size) {
      // Whole blocks go straight to the caller: no copy held, no cache churn.
      const std::size_t run = WholeBlockRun(index, out.size() - done);
      if (run > 1) {
        done += ReadRun(index, run, out.subspan(done));
        // One less than the run, because the loop's ++index adds the last step.
        index += run - 1;
        continue;
      }
      database_->impl_->ReadDataBlockInto(entry, out.subspan(done, count));
      done += count;
      continue;
    }
    // A partial block goes through the block cache and only its slice is copied.
    const auto data = database_->impl_->ReadDataBlock(entry);
    if (data->size() != block.size) {
      throw Error(ErrorKind::kCorrupt, "a data block's size changed", At{.bid = block.bid});
    }
    std::memcpy(out.data() + done, data->data() + within, count);
    done += count;
  }
}

std::size_t DataTree::WholeBlockRun(std::size_t first, std::size_t room) const {
  const Layout& layout = database_->impl_->layout;
  std::size_t run = 0;
  std::uint64_t disk_bytes = 0;
  // Stops at the first block that does not fit in `room`, that does not start where the previous
  // one's stored bytes end, or that would push the run past kMaxRunBytes. The result is 0 when the
  // first block already fails one of these tests.
  for (std::size_t i = first; i < blocks_.size() && blocks_[i].size <= room; ++i) {
    if (i > first &&
        blocks_[i].ib != blocks_[i - 1].ib + BlockDiskSize(layout, blocks_[i - 1].size))
      break;
    disk_bytes += BlockDiskSize(layout, blocks_[i].size);
    if (disk_bytes > kMaxRunBytes) break;
    room -= blocks_[i].size;
    ++run;
  }
  return run;
}

void DataTree::VisitRun(std::size_t first, std::size_t count,
                        const std::function<void(const BlockEntry&, std::span<const std::byte>)>&
                            visit) const {
  Database::Impl& impl = *database_->impl_;
  const Block& last = blocks_[first + count - 1];
  const std::uint64_t start = blocks_[first].ib;
  // One view from the first block's offset to the end of the last block's stored bytes; each block
  // of a run from WholeBlockRun lies inside it.
  const auto stored =
      impl.file->View(start, last.ib + BlockDiskSize(impl.layout, last.size) - start, "block");
  for (std::size_t i = first; i < first + count; ++i) {
    const Block& block = blocks_[i];
    const BlockEntry entry{block.bid, block.ib, static_cast<std::uint16_t>(block.size), 0};
    // Each entry is checked before its slice of the view is used.
    impl.RequirePlausible(entry);
    visit(entry, stored.subspan(block.ib - start, BlockDiskSize(impl.layout, block.size)));
  }
}

std::size_t DataTree::ReadRun(std::size_t first, std::size_t count, std::span<std::byte> out) const {
  std::size_t done = 0;
  VisitRun(first, count, [&](const BlockEntry& entry, std::span<const std::byte> stored) {
    // Payloads land back to back. `out` has room for all of them because WholeBlockRun counted
    // them against `room`.
    database_->impl_->CopyPayload(entry, stored, out.subspan(done, entry.size));
    done += entry.size;
  });
  return done;
}

DataTree DataTree::In(const Database& database) const {
  DataTree same = *this;
  // A tree without a database stays without one.
  if (database_) same.database_ = &database;
  return same;
}

std::vector<std::byte> DataTree::ReadAll() const {
  // Room for most values at once; a damaged size cannot force a huge
  // allocation before the bytes are there. Appending, not resizing, spares
  // clearing memory that is written over at once.
  constexpr std::uint64_t kReserveLimit = 16 << 20;
  std::vector<std::byte> bytes;
  bytes.reserve(static_cast<std::size_t>(std::min(size_, kReserveLimit)));
  for (std::size_t index = 0; index < blocks_.size();) {
    // A block whose stored size alone passes kMaxRunBytes gives a run of 0; forcing 1 keeps the
    // loop moving.
    const std::size_t run = std::max<std::size_t>(WholeBlockRun(index, SIZE_MAX), 1);
    VisitRun(index, run, [&](const BlockEntry& entry, std::span<const std::byte> stored) {
      database_->impl_->AppendPayload(entry, stored, bytes);
    });
    index += run;
  }
  return bytes;
}

}  // namespace pst::ndb
