/*
 * Adapts a node of an opened NDB database to the LTP layer's NodeSource interface.
 * OpenDatabaseNode looks up the node's data and subnode bids and wraps them. The resulting object
 * serves blocks and byte ranges from its data tree, and opens subnodes by searching its subnode
 * tree, which yields more nodes of the same kind. Every such node holds a reference to the
 * database, so the database must outlive all of them.
 */
#include "database_node.h"

namespace pst::ltp {
namespace {

class DatabaseNode : public NodeSource {
 public:
  // The data bid is resolved into a DataTree once, here. The subnode bid is only stored, and is
  // searched when a subnode is asked for.
  DatabaseNode(const ndb::Database& database, ndb::Nid nid, ndb::Bid data, ndb::Bid subnodes)
      : database_(database), nid_(nid), data_(database.ReadData(data)), subnodes_(subnodes) {}

  FileFormat format() const override {
    return database_.format() == Format::kUnicode ? FileFormat::kUnicode : FileFormat::kAnsi;
  }
  std::uint32_t nid() const override { return nid_; }
  std::size_t BlockCount() const override { return data_.block_count(); }
  std::uint64_t DataSize() const override { return data_.size(); }
  std::vector<std::byte> ReadBlock(std::size_t index) const override { return data_.ReadBlock(index); }
  void Read(std::uint64_t offset, std::span<std::byte> out) const override {
    data_.Read(offset, out);
  }
  std::unique_ptr<NodeSource> OpenSubnode(std::uint32_t nid) const override {
    std::optional<ndb::SubnodeEntry> entry = database_.FindSubnode(subnodes_, nid);
    // A nid not in this node's subnode tree throws kNotFound, so callers never get an empty
    // pointer.
    if (!entry) throw Error(ErrorKind::kNotFound, "no such subnode");
    return std::make_unique<DatabaseNode>(database_, nid, entry->data_bid, entry->subnode_bid);
  }
  std::vector<std::uint32_t> SubnodeNids() const override {
    std::vector<std::uint32_t> nids;
    for (const ndb::SubnodeEntry& entry : database_.ReadSubnodes(subnodes_))
      nids.push_back(entry.nid);
    return nids;
  }

 private:
  const ndb::Database& database_;
  ndb::Nid nid_;
  ndb::DataTree data_;
  ndb::Bid subnodes_;
};

}  // namespace

std::unique_ptr<NodeSource> OpenDatabaseNode(const ndb::Database& database, ndb::Nid nid) {
  ndb::NodeEntry entry = database.GetNode(nid);
  return std::make_unique<DatabaseNode>(database, nid, entry.data_bid, entry.subnode_bid);
}

}  // namespace pst::ltp
