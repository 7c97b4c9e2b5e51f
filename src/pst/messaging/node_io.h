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
  const ndb::Database& database() const { return *database_; }

 private:
  const ndb::Database* database_;
  ndb::Nid nid_;
  ndb::DataTree data_;
  ndb::Bid subnode_bid_;
  const std::vector<ndb::SubnodeEntry>& Subnodes() const;

  mutable std::optional<std::vector<ndb::SubnodeEntry>> subnodes_;  // read on first use
};

// Where a node's (or subnode's) data and subnodes are stored.
struct WrittenContent {
  ndb::Bid data_bid = 0;
  ndb::Bid subnode_bid = 0;
};

// Writes content's blocks and its subnodes (recursively); the caller owns the
// references of the returned bids. What the content keeps (see
// ltp::NodeContent) comes from `replaced`, the node it replaces.
WrittenContent WriteContent(ndb::Database& database, ltp::NodeContent& content,
                            const WrittenContent& replaced = {});

// Writes content as node `nid` under `parent`, replacing any node of that nid
// (and keeping what the content keeps of it).
void PutNodeContent(ndb::Database& database, ndb::Nid nid, ndb::Nid parent,
                    ltp::NodeContent content);

}  // namespace pst::messaging
