/*
 * Reads a heap-on-node lazily. The constructor checks the block count and the HNHDR in block 0.
 * Load reads and checks a block's page map the first time any method needs that block, and caches
 * the result in blocks_. Item resolves a HID to a slice of a cached block, and the HNID methods
 * either return a heap item or open a subnode through the node. Bad bytes are reported through
 * Fail, which throws kCorrupt naming the node.
 */
#include "pst/ltp/heap_node.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "pst/ltp/bytes_stream.h"
#include "pst/ltp/corrupt.h"

namespace pst::ltp {
HeapNode::HeapNode(const NodeSource& node) : node_(node) {
  std::size_t count = node.BlockCount();
  if (count == 0) Fail("heap-on-node has no data blocks");
  // hidBlockIndex is 16 bits, so a HID can reach at most 65536 blocks.
  if (count > 0x10000) Fail("heap-on-node has more blocks than a HID can address");
  // blocks_ is sized only here, so references and spans into loaded blocks stay valid while this
  // object lives.
  blocks_.resize(count);
  // Load has already required a header plus an empty page map, so bytes 2, 3 and 4 to 7 exist.
  std::span<const std::byte> first = Load(0).bytes;
  if (std::to_integer<std::uint8_t>(first[2]) != kHeapSignature) Fail("HNHDR bSig is not 0xEC");
  std::uint8_t client = std::to_integer<std::uint8_t>(first[3]);
  if (!IsKnownClient(client)) {
    char text[48];
    std::snprintf(text, sizeof text, "HNHDR bClientSig 0x%02X is unknown", client);
    Fail(text);
  }
  client_ = static_cast<HeapClient>(client);
  user_root_ = Reader(first, "HNHDR").U32(4);
}

ByteReader HeapNode::Reader(std::span<const std::byte> bytes, const char* structure) const {
  return ByteReader(bytes, structure, AtNode(node_.nid(), "heap-on-node"));
}

void HeapNode::Fail(const std::string& what) const {
  ThrowCorrupt(what, node_.nid(), "heap-on-node");
}

const HeapNode::LoadedBlock& HeapNode::Load(std::size_t block) const {
  if (block >= blocks_.size()) Fail("HID names heap block " + std::to_string(block) + " past the end");
  if (blocks_[block]) return *blocks_[block];
  LoadedBlock loaded{node_.ReadBlock(block), {}};
  std::span<const std::byte> bytes = loaded.bytes;
  std::size_t header = HeapBlockHeaderSize(block);
  // Built only on failure: every block of every node comes through here.
  auto where = [block] { return " in heap block " + std::to_string(block); };
  // These checks keep every later read inside the block. The map must start after the header and
  // fit in the block, and each offset must lie between the header and the map without decreasing,
  // so every item's span is in bounds.
  if (bytes.size() < header + PageMapSize(0)) Fail("heap block too small" + where());
  ByteReader reader = Reader(bytes, "HNPAGEMAP");
  std::size_t map = reader.U16(0);
  if (map < header || map + kHeapPageMapFixedSize > bytes.size()) Fail("ibHnpm out of range" + where());
  std::size_t items = reader.U16(map);
  if (map + PageMapSize(items) > bytes.size()) Fail("HNPAGEMAP cAlloc too large" + where());
  // hidIndex has 11 bits, so no HID can name a higher item.
  if (items > kMaxHidIndex) Fail("HNPAGEMAP cAlloc exceeds 2047" + where());
  loaded.offsets.resize(items + 1);
  for (std::size_t i = 0; i <= items; ++i) {
    std::uint16_t offset = reader.U16(map + kHeapPageMapFixedSize + 2 * i);
    if (offset < header || offset > map || (i > 0 && offset < loaded.offsets[i - 1]))
      Fail("HNPAGEMAP rgibAlloc out of order or range" + where());
    loaded.offsets[i] = offset;
  }
  blocks_[block] = std::move(loaded);
  return *blocks_[block];
}

std::span<const std::byte> HeapNode::Item(Hid hid) const {
  if (!IsHid(hid)) Fail("HID has a non-zero hidType");
  std::size_t index = HidIndex(hid);
  const LoadedBlock& block = Load(HidBlock(hid));
  // Indices are 1-based: HID 0x00030040 is block 3, index 2, and spans offsets[1] to offsets[2].
  if (index == 0 || index >= block.offsets.size())
    Fail("HID index " + std::to_string(index) + " is not allocated in heap block " +
         std::to_string(HidBlock(hid)));
  std::size_t begin = block.offsets[index - 1];
  return std::span<const std::byte>(block.bytes).subspan(begin, block.offsets[index] - begin);
}

std::span<const std::uint16_t> HeapNode::Offsets(std::size_t block) const { return Load(block).offsets; }

std::span<const std::byte> HeapNode::Block(std::size_t block) const { return Load(block).bytes; }

std::uint8_t HeapNode::RecordedFillLevel(std::size_t block) const {
  // Block 139 belongs to bitmap block 136 as slot 3, so its level is the high nibble of byte 2 + 1
  // = 3 there; blocks 0 to 7 use the HNHDR from byte 8.
  std::size_t owner = block < 8 ? 0 : block - (block - 8) % kHeapBitmapBlocks;
  std::size_t levels_at = owner == 0 ? 8 : 2;
  std::size_t slot = block - owner;
  std::uint8_t pair = std::to_integer<std::uint8_t>(Load(owner).bytes.at(levels_at + slot / 2));
  return slot % 2 == 0 ? (pair & 0x0F) : (pair >> 4);
}

std::vector<std::byte> HeapNode::ReadHnid(std::uint32_t hnid) const {
  // HNID 0 stands for an empty value.
  if (hnid == 0) return {};
  if (IsHid(hnid)) {
    std::span<const std::byte> item = Item(hnid);
    return {item.begin(), item.end()};
  }
  return OpenSubnode(hnid)->ReadAll();
}

std::uint64_t HeapNode::HnidSize(std::uint32_t hnid) const {
  if (hnid == 0) return 0;
  if (IsHid(hnid)) return Item(hnid).size();
  return OpenSubnode(hnid)->DataSize();
}

std::unique_ptr<NodeSource> HeapNode::OpenSubnode(std::uint32_t nid) const {
  try {
    return node_.OpenSubnode(nid);
  } catch (const Error& error) {
    // Only a missing subnode becomes corruption of this heap; any other error is rethrown
    // unchanged.
    if (error.kind() != ErrorKind::kNotFound) throw;
    Fail("HNID names a subnode the node does not have");
  }
}

std::unique_ptr<ValueStream> HeapNode::OpenHnid(std::uint32_t hnid) const {
  // Subnodes are streamed from the node, while heap items and HNID 0 are copied into an in-memory
  // stream.
  if (hnid != 0 && !IsHid(hnid)) return OpenNodeStream(OpenSubnode(hnid));
  return std::make_unique<BytesStream>(ReadHnid(hnid));
}

}  // namespace pst::ltp
