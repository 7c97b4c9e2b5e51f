#include "pst/messaging/node_io.h"

#include <algorithm>

namespace pst::messaging {

ltp::FileFormat ToLtpFormat(Format format) {
  return format == Format::kUnicode ? ltp::FileFormat::kUnicode : ltp::FileFormat::kAnsi;
}

DatabaseNode::DatabaseNode(const ndb::Database& database, ndb::Nid nid, ndb::Bid data_bid,
                           ndb::Bid subnode_bid)
    : database_(&database),
      nid_(nid),
      data_(database.ReadData(data_bid)),
      subnode_bid_(subnode_bid) {}

std::unique_ptr<DatabaseNode> DatabaseNode::Open(const ndb::Database& database, ndb::Nid nid) {
  const ndb::NodeEntry entry = database.GetNode(nid);
  return std::make_unique<DatabaseNode>(database, nid, entry.data_bid, entry.subnode_bid);
}

ltp::FileFormat DatabaseNode::format() const { return ToLtpFormat(database_->format()); }

std::vector<std::byte> DatabaseNode::ReadBlock(std::size_t index) const {
  return data_.ReadBlock(index);
}

ndb::DataTree DatabaseNode::SubnodeData(std::uint32_t nid) const {
  const ndb::SubnodeEntry* entry = FindEntry(nid);
  if (!entry)
    throw Error(ErrorKind::kNotFound, "subnode missing", At{.nid = nid, .structure = "SLENTRY"});
  return database_->ReadData(entry->data_bid);
}

std::unique_ptr<ltp::NodeSource> DatabaseNode::OpenSubnode(std::uint32_t nid) const {
  auto subnode = FindSubnode(nid);
  if (!subnode)
    throw Error(ErrorKind::kNotFound, "subnode missing", At{.nid = nid, .structure = "SLENTRY"});
  return subnode;
}

std::unique_ptr<ltp::NodeSource> DatabaseNode::FindSubnode(std::uint32_t nid) const {
  const ndb::SubnodeEntry* entry = FindEntry(nid);
  if (!entry) return nullptr;
  return std::make_unique<DatabaseNode>(*database_, nid, entry->data_bid, entry->subnode_bid);
}

const ndb::SubnodeEntry* DatabaseNode::FindEntry(std::uint32_t nid) const {
  // A message opens its subnodes one after another: their list is read once.
  if (!subnodes_) subnodes_ = database_->ReadSubnodes(subnode_bid_);
  const auto entry = std::find_if(subnodes_->begin(), subnodes_->end(),
                                  [nid](const ndb::SubnodeEntry& e) { return e.nid == nid; });
  return entry == subnodes_->end() ? nullptr : &*entry;
}

std::size_t StoredValueStream::Read(std::span<std::byte> out) {
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size() - offset_));
  data_->Read(offset_, out.first(count));
  offset_ += count;
  return count;
}

namespace {

void CollectStoredValues(ltp::NodeContent& content, std::vector<StoredValueStream*>& values) {
  if (auto* value = dynamic_cast<StoredValueStream*>(content.stream.get())) values.push_back(value);
  for (auto& subnode : content.subnodes) CollectStoredValues(subnode.content, values);
}

}  // namespace

std::optional<Error> WriteStoredValues(ndb::Database& database, ltp::NodeContent& content) {
  std::vector<StoredValueStream*> values;
  CollectStoredValues(content, values);
  for (StoredValueStream* value : values) {
    // Elsewhere it is read decoded and written with the rest.
    if (!database.TakesStoredData(*value->data().database())) continue;
    ndb::StoredCopy copy = database.WriteStoredData(value->data());
    if (copy.source_error) {
      for (StoredValueStream* made : values) {
        if (made->written()) database.ReleaseReference(made->written());
        made->set_written(0);
      }
      return copy.source_error;
    }
    value->set_written(copy.bid);
  }
  return std::nullopt;
}

WrittenContent WriteContent(ndb::Database& database, ltp::NodeContent& content) {
  WrittenContent written;
  auto* stored = dynamic_cast<StoredValueStream*>(content.stream.get());
  if (stored && stored->written()) {
    written.data_bid = stored->written();
    stored->set_written(0);
  } else {
    ndb::DataWriter writer(database);
    ltp::ForEachBlock(content, ToLtpFormat(database.format()),
                      [&](std::span<const std::byte> block) { writer.AddBlock(block); });
    written.data_bid = writer.Finish();
  }
  std::vector<ndb::SubnodeEntry> subnodes;
  subnodes.reserve(content.subnodes.size());
  for (auto& subnode : content.subnodes) {
    WrittenContent child = WriteContent(database, subnode.content);
    subnodes.push_back({subnode.nid, child.data_bid, child.subnode_bid});
  }
  written.subnode_bid = database.WriteSubnodes(subnodes);
  return written;
}

void PutNodeContent(ndb::Database& database, ndb::Nid nid, ndb::Nid parent,
                    ltp::NodeContent content) {
  WrittenContent written = WriteContent(database, content);
  database.PutNode({nid, written.data_bid, written.subnode_bid, parent});
}

}  // namespace pst::messaging
