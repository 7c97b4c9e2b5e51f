// NodeContent, MemoryNode and streams over a node's data blocks.

#include <algorithm>
#include <cstring>

#include "pst/ltp/bytes_stream.h"
#include "pst/ltp/corrupt.h"
#include "pst/ltp/ltp.h"

namespace pst::ltp {
namespace {

// Reads a node's data in order, straight into the caller's buffer.
class NodeStream : public ValueStream {
 public:
  // node_ is declared before size_, so it is already moved in when DataSize is called here.
  explicit NodeStream(std::unique_ptr<NodeSource> node) : node_(std::move(node)), size_(node_->DataSize()) {}
  std::uint64_t size() const override { return size_; }
  std::size_t Read(std::span<std::byte> out) override {
    // Clamps the read to what is left. Example: size 10, offset 8 and a 5-byte buffer read 2
    // bytes. At the end the count is 0, which signals the end of the stream.
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), size_ - offset_));
    node_->Read(offset_, out.first(count));
    offset_ += count;
    return count;
  }

 private:
  std::unique_ptr<NodeSource> node_;
  std::uint64_t size_;
  std::uint64_t offset_ = 0;
};

// A NodeSource that shares a MemoryNode with its parent.
class SharedNode : public NodeSource {
 public:
  // Holds shared ownership, so an opened subnode stays valid even after the parent MemoryNode is
  // gone.
  explicit SharedNode(std::shared_ptr<const NodeSource> node) : node_(std::move(node)) {}
  FileFormat format() const override { return node_->format(); }
  std::uint32_t nid() const override { return node_->nid(); }
  std::size_t BlockCount() const override { return node_->BlockCount(); }
  std::uint64_t DataSize() const override { return node_->DataSize(); }
  std::vector<std::byte> ReadBlock(std::size_t index) const override { return node_->ReadBlock(index); }
  void Read(std::uint64_t offset, std::span<std::byte> out) const override {
    node_->Read(offset, out);
  }
  std::unique_ptr<NodeSource> OpenSubnode(std::uint32_t nid) const override {
    return node_->OpenSubnode(nid);
  }
  std::vector<std::uint32_t> SubnodeNids() const override { return node_->SubnodeNids(); }

 private:
  std::shared_ptr<const NodeSource> node_;
};

// A stored node's data and subnodes as content, to keep in a MemoryNode.
NodeContent ContentOf(const NodeSource& node) {
  // Copies every block and, recursively, every subnode, so the MemoryNode built from the result
  // keeps no reference to the source node.
  NodeContent content;
  for (std::size_t block = 0; block < node.BlockCount(); ++block)
    content.blocks.push_back(node.ReadBlock(block));
  for (std::uint32_t nid : node.SubnodeNids())
    content.subnodes.push_back({nid, ContentOf(*node.OpenSubnode(nid))});
  return content;
}

}  // namespace

// A stream's declared size stands for the data. Kept blocks are not counted because they come from
// the replaced node.
std::uint64_t NodeContent::DataSize() const {
  if (stream) return stream->size();
  std::uint64_t size = 0;
  for (const std::vector<std::byte>& block : blocks) size += block.size();
  return size;
}

void ForEachBlock(NodeContent& content, FileFormat format,
                  const std::function<void(std::span<const std::byte>)>& write) {
  if (!content.stream) {
    for (const std::vector<std::byte>& block : content.blocks) write(block);
    return;
  }
  // Bytes already in memory are cut into block-sized views without copying. Example: 20000 bytes
  // in Unicode give pieces of 8176, 8176 and 3648.
  if (const auto held = content.stream->Unread()) {
    for (std::size_t at = 0; at < held->size(); at += MaxBlockData(format))
      write(held->subspan(at, std::min(MaxBlockData(format), held->size() - at)));
    return;
  }
  // One buffer is reused for every block. Each block is full except the last, and short reads are
  // repeated until the piece is filled.
  std::vector<std::byte> block(MaxBlockData(format));
  std::uint64_t left = content.stream->size();
  while (left > 0) {
    std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), left));
    std::size_t have = 0;
    while (have < want) {
      std::size_t got = content.stream->Read(std::span(block).subspan(have, want - have));
      // A stream that ends before its size would leave a short block inside the data, so it fails
      // instead.
      if (got == 0) throw Error(ErrorKind::kCorrupt, "value ended before its recorded size");
      have += got;
    }
    write(std::span(block).first(have));
    left -= have;
  }
}

std::vector<std::byte> NodeSource::ReadAll() const {
  // One Read across all blocks; a node whose size exceeds size_t cannot be read whole.
  std::vector<std::byte> bytes(static_cast<std::size_t>(DataSize()));
  Read(0, bytes);
  return bytes;
}

std::unique_ptr<NodeSource> NodeSource::FindSubnode(std::uint32_t nid) const {
  try {
    return OpenSubnode(nid);
  } catch (const Error& error) {
    // Only a missing subnode becomes nullptr; any other error still propagates.
    if (error.kind() != ErrorKind::kNotFound) throw;
    return nullptr;
  }
}

MemoryNode::MemoryNode(NodeContent content, FileFormat format, std::uint32_t nid,
                       const NodeSource* replaced)
    : format_(format), nid_(nid) {
  // The iterator only moves forward, so kept runs must be ordered by at. A run whose at equals n
  // is copied from replaced just before the nth written block. Any kept runs require replaced to
  // be non-null.
  auto kept = content.kept_blocks.begin();
  auto keep_runs_before = [&](std::size_t at) {
    for (; kept != content.kept_blocks.end() && kept->at == at; ++kept)
      for (std::size_t block = kept->first; block < kept->first + kept->count; ++block)
        blocks_.push_back(replaced->ReadBlock(block));
  };
  std::size_t written = 0;
  ForEachBlock(content, format, [&](std::span<const std::byte> block) {
    // written counts the blocks already placed, which is the at of the runs that belong before
    // this block.
    keep_runs_before(written++);
    blocks_.emplace_back(block.begin(), block.end());
  });
  // Copies runs whose at equals the block count, which belong after the last written block.
  keep_runs_before(written);
  for (SubnodeContent& subnode : content.subnodes) {
    // Each new subnode resolves its own kept parts against the replaced subnode with the same NID.
    // If there is none, it gets nullptr.
    std::unique_ptr<NodeSource> replaced_subnode =
        replaced ? replaced->FindSubnode(subnode.nid) : nullptr;
    subnodes_.emplace_back(subnode.nid,
                           std::make_shared<const MemoryNode>(std::move(subnode.content), format,
                                                              subnode.nid, replaced_subnode.get()));
  }
  // Kept subnodes are copied whole from replaced now, so replaced need not outlive this node.
  for (std::uint32_t kept_nid : content.kept_subnodes)
    subnodes_.emplace_back(
        kept_nid, std::make_shared<const MemoryNode>(ContentOf(*replaced->OpenSubnode(kept_nid)),
                                                     format, kept_nid));
}

std::vector<std::uint32_t> MemoryNode::SubnodeNids() const {
  std::vector<std::uint32_t> nids;
  for (const auto& [nid, node] : subnodes_) nids.push_back(nid);
  return nids;
}

std::uint64_t MemoryNode::DataSize() const {
  std::uint64_t size = 0;
  for (const std::vector<std::byte>& block : blocks_) size += block.size();
  return size;
}

std::vector<std::byte> MemoryNode::ReadBlock(std::size_t index) const { return blocks_.at(index); }

void MemoryNode::Read(std::uint64_t offset, std::span<std::byte> out) const {
  // Checking offset first keeps DataSize() - offset from wrapping around.
  if (offset > DataSize() || out.size() > DataSize() - offset)
    throw Error(ErrorKind::kCorrupt, "a read runs past the end of the node's data",
                AtNode(nid_, "node"));
  std::size_t done = 0;
  for (const std::vector<std::byte>& block : blocks_) {
    if (done == out.size()) break;
    // Skips whole blocks before the start. With 8176-byte blocks, offset 9000 begins at byte 824
    // of the second block. After the first copy, offset is 0.
    if (offset >= block.size()) {
      offset -= block.size();
      continue;
    }
    const auto count = std::min<std::size_t>(block.size() - offset, out.size() - done);
    std::memcpy(out.data() + done, block.data() + offset, count);
    done += count;
    offset = 0;
  }
}

// Linear search by NID. A duplicate NID would resolve to the first match.
std::unique_ptr<NodeSource> MemoryNode::OpenSubnode(std::uint32_t nid) const {
  for (const auto& [subnode_nid, node] : subnodes_)
    if (subnode_nid == nid) return std::make_unique<SharedNode>(node);
  // kNotFound is the kind that FindSubnode turns into nullptr.
  throw Error(ErrorKind::kNotFound, "subnode not found", AtNode(nid, "subnode"));
}

std::unique_ptr<ValueStream> OpenNodeStream(std::unique_ptr<NodeSource> node) {
  return std::make_unique<NodeStream>(std::move(node));
}

}  // namespace pst::ltp
