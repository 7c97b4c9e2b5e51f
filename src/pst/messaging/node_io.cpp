/*
 * Adapts nodes and subnodes of an NDB database to the LTP layer's NodeSource for reading, and
 * writes LTP node content back as data trees and subnode trees. For writing, WriteStoredValues
 * first copies large stored values and parks each copy's root in its StoredValueStream.
 * WriteContent then hands those copies over instead of writing the value again, and shares kept
 * blocks and subnodes of the replaced node by reference. PutNodeContent ties these steps together
 * for a whole node, reading the replaced node's entry only when the content keeps something of it.
 */
#include "pst/messaging/node_io.h"

#include <algorithm>

namespace pst::messaging {

ltp::FileFormat ToLtpFormat(Format format) {
  return format == Format::kUnicode ? ltp::FileFormat::kUnicode : ltp::FileFormat::kAnsi;
}

// The data tree is opened at construction, while the subnode list waits for first use.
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

// Uses the same lookup as FindSubnode, but a missing subnode is an error rather than a null
// result.
std::unique_ptr<ltp::NodeSource> DatabaseNode::OpenSubnode(std::uint32_t nid) const {
  auto subnode = FindSubnode(nid);
  if (!subnode)
    throw Error(ErrorKind::kNotFound, "subnode missing", At{.nid = nid, .structure = "SLENTRY"});
  return subnode;
}

// A message opens its subnodes one after another: their list is read once.
const std::vector<ndb::SubnodeEntry>& DatabaseNode::Subnodes() const {
  if (!subnodes_) subnodes_ = database_->ReadSubnodes(subnode_bid_);
  return *subnodes_;
}

// A linear search of the cached list; the returned pointer lasts as long as this node, because the
// cache is filled once and never replaced.
const ndb::SubnodeEntry* DatabaseNode::FindEntry(std::uint32_t nid) const {
  const auto& subnodes = Subnodes();
  const auto entry = std::find_if(subnodes.begin(), subnodes.end(),
                                  [nid](const ndb::SubnodeEntry& e) { return e.nid == nid; });
  return entry == subnodes.end() ? nullptr : &*entry;
}

std::unique_ptr<ltp::NodeSource> DatabaseNode::FindSubnode(std::uint32_t nid) const {
  const ndb::SubnodeEntry* entry = FindEntry(nid);
  if (!entry) return nullptr;
  return std::make_unique<DatabaseNode>(*database_, nid, entry->data_bid, entry->subnode_bid);
}

ndb::DataTree DatabaseNode::SubnodeData(std::uint32_t nid) const {
  const ndb::SubnodeEntry* entry = FindEntry(nid);
  if (!entry)
    throw Error(ErrorKind::kNotFound, "subnode missing", At{.nid = nid, .structure = "SLENTRY"});
  return database_->ReadData(entry->data_bid);
}

std::vector<std::uint32_t> DatabaseNode::SubnodeNids() const {
  std::vector<std::uint32_t> nids;
  for (const ndb::SubnodeEntry& entry : Subnodes()) nids.push_back(entry.nid);
  return nids;
}

std::size_t StoredValueStream::Read(std::span<std::byte> out) {
  // Reads at most what remains: with size 10, offset 8 and a 4-byte buffer it gives 2, and a later
  // call gives 0, which WriteDecoded takes as the end.
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size() - offset_));
  data_->Read(offset_, out.first(count));
  offset_ += count;
  return count;
}

namespace {

void CollectStoredValues(ltp::NodeContent& content, std::vector<StoredValueStream*>& values) {
  // Collects depth first, taking a node's own stream before those of its subnodes.
  if (auto* value = dynamic_cast<StoredValueStream*>(content.stream.get())) values.push_back(value);
  for (auto& subnode : content.subnodes) CollectStoredValues(subnode.content, values);
}

// Writes a value decoded from its source's blocks, as this file codes them;
// on a source failure gives back what it wrote and returns the failure.
ndb::StoredCopy WriteDecoded(ndb::Database& database, StoredValueStream& value) {
  ndb::DataWriter writer(database);
  std::vector<std::byte> piece(ltp::MaxBlockData(ToLtpFormat(database.format())));
  for (;;) {
    std::size_t got = 0;
    try {
      got = value.Read(piece);
    } catch (const Error& error) {
      // The partial tree is released so that a failed value leaves no blocks behind; bid 0 marks
      // that there is no copy.
      if (const ndb::Bid partial = writer.Finish()) database.ReleaseReference(partial);
      return {0, error};
    }
    if (got == 0) return {writer.Finish(), std::nullopt};
    writer.Append(std::span(piece).first(got));
  }
}

}  // namespace

std::optional<Error> WriteStoredValues(ndb::Database& database, ltp::NodeContent& content) {
  std::vector<StoredValueStream*> values;
  CollectStoredValues(content, values);
  for (StoredValueStream* value : values) {
    // A database that takes the source's stored data copies the blocks as they are, together with
    // any prefetched ones; otherwise the value is read decoded and written anew.
    ndb::StoredCopy copy = database.TakesStoredData(*value->data().database())
                               ? database.WriteStoredData(value->data(), value->TakePrefetched())
                               : WriteDecoded(database, *value);
    if (copy.source_error) {
      // On a failure every value's copy is released and cleared, including those written before
      // it, so no copy outlives the failed content.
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

namespace {

bool KeepsStored(const ltp::NodeContent& content) {
  return !content.kept_blocks.empty() || !content.kept_subnodes.empty() ||
         std::ranges::any_of(content.subnodes, [](const ltp::SubnodeContent& subnode) {
           return KeepsStored(subnode.content);
         });
}

// The data tree: the content's blocks with the replaced node's kept runs
// shared between them rather than written again; or the copy
// WriteStoredValues made already, handed over.
ndb::Bid WriteData(ndb::Database& database, ltp::NodeContent& content, ndb::Bid replaced) {
  if (auto* stored = dynamic_cast<StoredValueStream*>(content.stream.get());
      stored && stored->written()) {
    const ndb::Bid copy = stored->written();
    // Clearing written moves the copy's reference into the returned tree, so it is not released
    // here as well.
    stored->set_written(0);
    return copy;
  }
  ndb::DataWriter writer(database);
  if (content.kept_blocks.empty()) {
    ltp::ForEachBlock(content, ToLtpFormat(database.format()),
                      [&](std::span<const std::byte> block) { writer.AddBlock(block); });
    return writer.Finish();
  }
  const ndb::DataTree stored = database.ReadData(replaced);
  auto kept = content.kept_blocks.begin();
  // Kept runs are interleaved by position: a run with at == i goes before content block i, and the
  // loop runs one past the last block so that runs at the end are added too. With blocks B0 and B1
  // and a run {at 1, first 5, count 3}, the tree is B0, stored blocks 5 to 7, B1. kept_blocks must
  // be ordered by at, because the iterator only moves forward.
  for (std::size_t at = 0; at <= content.blocks.size(); ++at) {
    for (; kept != content.kept_blocks.end() && kept->at == at; ++kept)
      writer.AddExistingBlocks(stored, kept->first, kept->count);
    if (at < content.blocks.size()) writer.AddBlock(content.blocks[at]);
  }
  return writer.Finish();
}

}  // namespace

WrittenContent WriteContent(ndb::Database& database, ltp::NodeContent& content,
                            const WrittenContent& replaced) {
  WrittenContent written;
  written.data_bid = WriteData(database, content, replaced.data_bid);
  const bool keeps_subnodes =
      !content.kept_subnodes.empty() ||
      std::ranges::any_of(content.subnodes, [](const ltp::SubnodeContent& subnode) {
        return KeepsStored(subnode.content);
      });
  // The replaced node's subnode list is read only when something below it is kept; otherwise every
  // lookup finds nothing.
  const std::vector<ndb::SubnodeEntry> stored = keeps_subnodes
                                                    ? database.ReadSubnodes(replaced.subnode_bid)
                                                    : std::vector<ndb::SubnodeEntry>{};
  auto stored_entry = [&](ndb::Nid nid) {
    const auto entry = std::ranges::find(stored, nid, &ndb::SubnodeEntry::nid);
    // A subnode that is not in the replaced node gets zero bids, meaning there is nothing to keep.
    return entry == stored.end() ? WrittenContent{}
                                 : WrittenContent{entry->data_bid, entry->subnode_bid};
  };
  std::vector<ndb::SubnodeEntry> subnodes;
  subnodes.reserve(content.subnodes.size() + content.kept_subnodes.size());
  for (auto& subnode : content.subnodes) {
    // Each written subnode is matched by nid to its replaced counterpart, so kept parts at any
    // depth come from the right place.
    WrittenContent child = WriteContent(database, subnode.content, stored_entry(subnode.nid));
    subnodes.push_back({subnode.nid, child.data_bid, child.subnode_bid});
  }
  // Kept subnodes follow the written ones in the list passed to WriteSubnodes.
  for (ndb::Nid nid : content.kept_subnodes) {
    const WrittenContent kept = stored_entry(nid);
    // The new subnode tree holds references of its own.
    if (kept.data_bid) database.AddReference(kept.data_bid);
    if (kept.subnode_bid) database.AddReference(kept.subnode_bid);
    subnodes.push_back({nid, kept.data_bid, kept.subnode_bid});
  }
  written.subnode_bid = database.WriteSubnodes(subnodes);
  return written;
}

void PutNodeContent(ndb::Database& database, ndb::Nid nid, ndb::Nid parent,
                    ltp::NodeContent content) {
  WrittenContent replaced;
  // Only content that keeps something needs the node it replaces; otherwise the lookup is skipped
  // and replaced stays zero.
  if (KeepsStored(content)) {
    const ndb::NodeEntry entry = database.GetNode(nid);
    replaced = {entry.data_bid, entry.subnode_bid};
  }
  WrittenContent written = WriteContent(database, content, replaced);
  database.PutNode({nid, written.data_bid, written.subnode_bid, parent});
}

}  // namespace pst::messaging
