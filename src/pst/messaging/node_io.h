#pragma once

// Glue between the two lower layers: the LTP layer reads nodes through an
// ltp::NodeSource and builds ltp::NodeContent; the NDB layer stores them.

#include <memory>
#include <optional>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

ltp::FileFormat ToLtpFormat(Format format);

// A node or subnode of a Database seen as the LTP layer reads it.
// Borrows the Database, which must outlive it.
class DatabaseNode : public ltp::NodeSource {
 public:
  DatabaseNode(const ndb::Database& database, ndb::Nid nid, ndb::Bid data_bid,
               ndb::Bid subnode_bid);
  // Throws kNotFound when the node is not in the node B-tree.
  static std::unique_ptr<DatabaseNode> Open(const ndb::Database& database, ndb::Nid nid);

  ltp::FileFormat format() const override;
  std::uint32_t nid() const override { return nid_; }
  std::size_t BlockCount() const override { return data_.block_count(); }
  std::uint64_t DataSize() const override { return data_.size(); }
  std::vector<std::byte> ReadBlock(std::size_t index) const override;
  void Read(std::uint64_t offset, std::span<std::byte> out) const override {
    data_.Read(offset, out);
  }
  std::vector<std::byte> ReadAll() const override { return data_.ReadAll(); }
  std::unique_ptr<ltp::NodeSource> OpenSubnode(std::uint32_t nid) const override;
  std::unique_ptr<ltp::NodeSource> FindSubnode(std::uint32_t nid) const override;
  std::vector<std::uint32_t> SubnodeNids() const override;

  ndb::Bid subnode_bid() const { return subnode_bid_; }
  // A subnode's data tree, its blocks not read; throws kNotFound when the
  // subnode is not there.
  ndb::DataTree SubnodeData(std::uint32_t nid) const;
  const ndb::Database& database() const { return *database_; }

 private:
  const ndb::Database* database_;
  ndb::Nid nid_;
  ndb::DataTree data_;
  ndb::Bid subnode_bid_;
  const std::vector<ndb::SubnodeEntry>& Subnodes() const;
  const ndb::SubnodeEntry* FindEntry(std::uint32_t nid) const;

  mutable std::optional<std::vector<ndb::SubnodeEntry>> subnodes_;  // read on first use
};

// A large value read as stored (see Property::stored): WriteStoredValues
// copies its blocks as they are into a file that takes them, and decoded
// into any other.
class StoredValueStream : public ltp::ValueStream {
 public:
  StoredValueStream(std::shared_ptr<const ndb::DataTree> data, ndb::PrefetchedBlocks prefetched)
      : data_(std::move(data)), prefetched_(std::move(prefetched)) {}
  std::uint64_t size() const override { return data_->size(); }
  std::size_t Read(std::span<std::byte> out) override;
  const ndb::DataTree& data() const { return *data_; }
  // Its blocks read ahead, if any, handed over to the one copy of them.
  ndb::PrefetchedBlocks TakePrefetched() { return std::move(prefetched_); }
  // The copy's root once WriteStoredValues made it (0 before), with the
  // reference it carries.
  ndb::Bid written() const { return written_; }
  void set_written(ndb::Bid bid) { written_ = bid; }

 private:
  std::shared_ptr<const ndb::DataTree> data_;
  ndb::PrefetchedBlocks prefetched_;
  std::uint64_t offset_ = 0;
  ndb::Bid written_ = 0;
};

// Copies the values of content (and its subnodes, to any depth) read as
// stored into `database`, as stored where it takes them and else decoded,
// ahead of the rest of the content: a block their source cannot read or
// fails to check then costs this content alone. Returns that failure, every
// copy made here given back.
std::optional<Error> WriteStoredValues(ndb::Database& database, ltp::NodeContent& content);

// Where a node's (or subnode's) data and subnodes are stored.
struct WrittenContent {
  ndb::Bid data_bid = 0;
  ndb::Bid subnode_bid = 0;
};

// Writes content's blocks and its subnodes (recursively); the caller owns the
// references of the returned bids. What the content keeps (see
// ltp::NodeContent) comes from `replaced`, the node it replaces. A value
// WriteStoredValues copied is not written again: its copy moves into the content.
WrittenContent WriteContent(ndb::Database& database, ltp::NodeContent& content,
                            const WrittenContent& replaced = {});

// Writes content as node `nid` under `parent`, replacing any node of that nid
// (and keeping what the content keeps of it).
void PutNodeContent(ndb::Database& database, ndb::Nid nid, ndb::Nid parent,
                    ltp::NodeContent content);

// Blocks written while it lives are not cached: a copied message is written
// once and not read back while the copy goes on.
class WrittenOnce {
 public:
  explicit WrittenOnce(ndb::Database& database) : database_(database) {
    database_.set_caches_written_blocks(false);
  }
  ~WrittenOnce() { database_.set_caches_written_blocks(true); }
  WrittenOnce(const WrittenOnce&) = delete;
  WrittenOnce& operator=(const WrittenOnce&) = delete;

 private:
  ndb::Database& database_;
};

}  // namespace pst::messaging
