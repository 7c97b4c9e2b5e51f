#pragma once

// Reads a heap-on-node (HN) over a node's data blocks; see heap_format.h for
// the layout. Blocks are read and their page maps checked when first used.
// Borrows the node, which must outlive this object.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pst/byte_reader.h"
#include "pst/ltp/heap_format.h"
#include "pst/ltp/heap_id.h"
#include "pst/ltp/ltp.h"

namespace pst::ltp {

class HeapNode {
 public:
  // Reads and checks the HNHDR. Throws kCorrupt.
  explicit HeapNode(const NodeSource& node);

  const NodeSource& node() const { return node_; }
  HeapClient client() const { return client_; }
  Hid user_root() const { return user_root_; }
  std::size_t block_count() const { return blocks_.size(); }

  // The bytes of a heap item; valid while this object lives. Throws kCorrupt
  // for a HID that names no item.
  std::span<const std::byte> Item(Hid hid) const;
  // Item offsets of a block: entry i..i+1 bounds item i+1 (rgibAlloc).
  std::span<const std::uint16_t> Offsets(std::size_t block) const;
  // The block's bytes and fill level recorded for it in the HNHDR/HNBITMAPHDR.
  std::span<const std::byte> Block(std::size_t block) const;
  std::uint8_t RecordedFillLevel(std::size_t block) const;

  // The value an HNID names: a heap item, or a whole subnode read at once.
  std::vector<std::byte> ReadHnid(std::uint32_t hnid) const;
  // Size of the value without reading a subnode's data.
  std::uint64_t HnidSize(std::uint32_t hnid) const;
  // The value as a stream.
  std::unique_ptr<ValueStream> OpenHnid(std::uint32_t hnid) const;

  // Reads file bytes of this heap; errors name the structure and the node.
  ByteReader Reader(std::span<const std::byte> bytes, const char* structure) const;

  // A subnode an HNID names; one that is missing makes the heap corrupt.
  std::unique_ptr<NodeSource> OpenSubnode(std::uint32_t nid) const;

  [[noreturn]] void Fail(const std::string& what) const;

 private:
  struct LoadedBlock {
    std::vector<std::byte> bytes;
    std::vector<std::uint16_t> offsets;  // rgibAlloc
  };
  const LoadedBlock& Load(std::size_t block) const;

  const NodeSource& node_;
  HeapClient client_ = HeapClient::kPropertyContext;
  Hid user_root_ = 0;
  mutable std::vector<std::optional<LoadedBlock>> blocks_;
};

}  // namespace pst::ltp
