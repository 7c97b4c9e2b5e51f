/*
 * Parses and serializes subnode blocks, where the level byte chooses leaf entries (nid, data bid,
 * subnode bid) or child entries (nid, bid). Both directions lay the entries out back to back after
 * the layout's header, at a fixed entry size and with each field id-sized. As a result, a parsed
 * block serializes back to the same entry bytes.
 */
#include "pst/ndb/subnode_block.h"

#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/root.h"

namespace pst::ndb {
namespace {

std::size_t EntrySize(const Layout& layout, std::uint8_t level) {
  // Level 0 takes the leaf entry size and any other level takes the child size; Parse has already
  // rejected levels above 1.
  return level == 0 ? layout.sl_entry_size() : layout.si_entry_size();
}

}  // namespace

std::size_t MaxSubnodeEntries(const Layout& layout, std::uint8_t level) {
  // Integer division drops any room too small for a whole entry.
  return (layout.max_payload() - layout.subnode_header_size) / EntrySize(layout, level);
}

SubnodeBlock ParseSubnodeBlock(const Layout& layout, std::span<const std::byte> data, Bid bid) {
  const ByteReader reader(data, "SLBLOCK", At{.bid = bid});
  if (reader.U8(0) != kSubnodeBlockType) reader.Fail("btype is not 0x02");
  SubnodeBlock block;
  block.level = reader.U8(1);
  if (block.level > 1) reader.Fail("cLevel is neither 0 nor 1");
  const std::uint16_t count = reader.U16(2);
  const std::size_t size = EntrySize(layout, block.level);
  // The count is widened before multiplying, so even 65535 entries cannot wrap; bytes left over
  // after the last entry are accepted.
  if (layout.subnode_header_size + std::size_t{count} * size > data.size()) {
    reader.Fail("cEnt does not fit the block");
  }
  const std::size_t n = layout.id_size;
  // Only the vector that matches the level is filled, and the other stays empty.
  if (block.level == 0)
    block.entries.reserve(count);
  else
    block.children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = layout.subnode_header_size + i * size;
    // Every entry begins with its nid; with id_size 4, a leaf entry's fields sit at at, at + 4 and
    // at + 8.
    const auto nid = static_cast<Nid>(ReadId(layout, reader, at));
    if (block.level == 0) {
      block.entries.push_back(
          {nid, ReadId(layout, reader, at + n), ReadId(layout, reader, at + 2 * n)});
    } else {
      block.children.push_back({nid, ReadId(layout, reader, at + n)});
    }
  }
  return block;
}

std::vector<std::byte> SerializeSubnodeBlock(const Layout& layout, const SubnodeBlock& block) {
  const std::size_t count = block.level == 0 ? block.entries.size() : block.children.size();
  assert(count <= MaxSubnodeEntries(layout, block.level));
  const std::size_t size = EntrySize(layout, block.level);
  // The block is sized exactly to the header plus its entries; bytes not written, such as the
  // Unicode dwPadding, stay zero from value-initialization.
  std::vector<std::byte> data(layout.subnode_header_size + count * size);
  ByteWriter writer(data);
  writer.U8(0, kSubnodeBlockType);
  writer.U8(1, block.level);
  writer.U16(2, static_cast<std::uint16_t>(count));
  const std::size_t n = layout.id_size;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = layout.subnode_header_size + i * size;
    if (block.level == 0) {
      const SubnodeEntry& entry = block.entries[i];
      WriteId(layout, writer, at, entry.nid);
      WriteId(layout, writer, at + n, entry.data_bid);
      WriteId(layout, writer, at + 2 * n, entry.subnode_bid);
    } else {
      WriteId(layout, writer, at, block.children[i].nid);
      WriteId(layout, writer, at + n, block.children[i].bid);
    }
  }
  return data;
}

}  // namespace pst::ndb
