/*
 * Reads and writes the XBLOCK/XXBLOCK layout given in xblock.h: ParseXBlock checks btype, cLevel
 * and that cEnt ids fit the data before reading each id, and SerializeXBlock writes the same
 * fields into a buffer sized for exactly its children.
 */
#include "pst/ndb/xblock.h"

#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/root.h"

namespace pst::ndb {

std::size_t MaxXBlockEntries(const Layout& layout) {
  // A max_payload of 808 with 8-byte ids gives (808 - 8) / 8 = 100 entries.
  return (layout.max_payload() - kXBlockHeaderSize) / layout.id_size;
}

XBlock ParseXBlock(const Layout& layout, std::span<const std::byte> data, Bid bid) {
  const ByteReader reader(data, "XBLOCK", At{.bid = bid});
  if (reader.U8(0) != kDataTreeBlockType) reader.Fail("btype is not 0x01");
  XBlock block;
  block.level = reader.U8(1);
  if (block.level != 1 && block.level != 2) reader.Fail("cLevel is neither 1 nor 2");
  const std::uint16_t count = reader.U16(2);
  block.total_size = reader.U32(4);
  // Three 8-byte ids need 8 + 24 = 32 bytes; shorter data fails before any id is read.
  if (kXBlockHeaderSize + std::size_t{count} * layout.id_size > data.size()) {
    reader.Fail("cEnt does not fit the block");
  }
  block.children.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    block.children.push_back(ReadId(layout, reader, kXBlockHeaderSize + i * layout.id_size));
  }
  return block;
}

std::vector<std::byte> SerializeXBlock(const Layout& layout, const XBlock& block) {
  assert(block.children.size() <= MaxXBlockEntries(layout));
  // Header plus ids only; no padding to a block size is added.
  std::vector<std::byte> data(kXBlockHeaderSize + block.children.size() * layout.id_size);
  ByteWriter writer(data);
  writer.U8(0, kDataTreeBlockType);
  writer.U8(1, block.level);
  writer.U16(2, static_cast<std::uint16_t>(block.children.size()));
  writer.U32(4, block.total_size);
  for (std::size_t i = 0; i < block.children.size(); ++i) {
    WriteId(layout, writer, kXBlockHeaderSize + i * layout.id_size, block.children[i]);
  }
  return data;
}

}  // namespace pst::ndb
