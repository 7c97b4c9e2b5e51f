/*
 * Converts between the 512-byte BTPAGE layout and BTreePage, whose entries sit in one of three
 * vectors chosen by level and tree type. ReadEntry and WriteEntry place fields at multiples of the
 * id size, so one path serves Unicode and ANSI files, and MaxEntries divides the entry area by the
 * entry size. ParseBTreePage checks the trailer and metadata before decoding; SerializeBTreePage
 * writes entries, metadata and a sealed trailer.
 */
#include "pst/ndb/btree_page.h"

#include <cassert>
#include <string>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"

namespace pst::ndb {
namespace {

// Inner pages of both trees share the BTENTRY size; only leaves differ by tree.
std::size_t EntrySize(const Layout& layout, PageType type, std::uint8_t level) {
  if (level > 0) return layout.bt_entry_size;
  return type == PageType::kNodeBTree ? layout.nbt_entry_size : layout.bbt_entry_size;
}

std::size_t EntryCount(const BTreePage& page, PageType type) {
  if (page.level > 0) return page.children.size();
  return type == PageType::kNodeBTree ? page.nodes.size() : page.blocks.size();
}

void ReadEntry(const Layout& layout, const ByteReader& reader, std::size_t at, PageType type,
               BTreePage& page) {
  // With 8-byte ids, an NBT leaf puts nidParent at 24 and a BBT leaf puts cb at 16 and cRef at 18;
  // trailing padding is neither read nor written.
  const std::size_t n = layout.id_size;
  if (page.level > 0) {
    page.children.push_back({ReadId(layout, reader, at),
                             {ReadId(layout, reader, at + n), ReadId(layout, reader, at + 2 * n)}});
  } else if (type == PageType::kNodeBTree) {
    page.nodes.push_back({static_cast<Nid>(ReadId(layout, reader, at)),
                          ReadId(layout, reader, at + n), ReadId(layout, reader, at + 2 * n),
                          reader.U32(at + 3 * n)});
  } else {
    page.blocks.push_back({ReadId(layout, reader, at), ReadId(layout, reader, at + n),
                           reader.U16(at + 2 * n), reader.U16(at + 2 * n + 2)});
  }
}

void WriteEntry(const Layout& layout, ByteWriter& writer, std::size_t at, PageType type,
                const BTreePage& page, std::size_t i) {
  const std::size_t n = layout.id_size;
  if (page.level > 0) {
    const BTreeChild& child = page.children[i];
    WriteId(layout, writer, at, child.key);
    WriteId(layout, writer, at + n, child.ref.bid);
    WriteId(layout, writer, at + 2 * n, child.ref.ib);
  } else if (type == PageType::kNodeBTree) {
    const NodeEntry& node = page.nodes[i];
    WriteId(layout, writer, at, node.nid);
    WriteId(layout, writer, at + n, node.data_bid);
    WriteId(layout, writer, at + 2 * n, node.subnode_bid);
    writer.U32(at + 3 * n, node.parent_nid);
  } else {
    const BlockEntry& block = page.blocks[i];
    WriteId(layout, writer, at, block.bid);
    WriteId(layout, writer, at + n, block.ib);
    writer.U16(at + 2 * n, block.size);
    writer.U16(at + 2 * n + 2, block.ref_count);
  }
}

}  // namespace

// With the 488-byte Unicode entry area this gives 20 BTENTRYs or BBTENTRYs and 15 NBTENTRYs per
// page.
std::size_t MaxEntries(const Layout& layout, PageType type, std::uint8_t level) {
  return layout.btree_entries_size / EntrySize(layout, type, level);
}

BTreePage ParseBTreePage(const Layout& layout, std::span<const std::byte> page, PageType type,
                         const BlockRef& ref) {
  const ByteReader reader(page, PageTypeName(type), At{.offset = ref.ib, .bid = ref.bid});
  // The trailer's bid must match the one the parent used to reach the page, so a page found at the
  // wrong place is rejected.
  if (CheckPage(layout, page, type, ref.ib) != ref.bid) {
    reader.Fail("PAGETRAILER bid does not match the reference to the page");
  }
  const std::size_t meta = layout.btree_entries_size;
  BTreePage result;
  // cEntMax at meta + 1 is not read; only the count, entry size and level drive decoding.
  const std::uint8_t count = reader.U8(meta);
  const std::uint8_t entry_size = reader.U8(meta + 2);
  result.level = reader.U8(meta + 3);
  if (result.level > kMaxBTreeLevel) {
    reader.Fail("BTPAGE cLevel " + std::to_string(result.level) + " is too deep");
  }
  const std::size_t expected_size = EntrySize(layout, type, result.level);
  if (entry_size != expected_size) {
    reader.Fail("BTPAGE cbEnt " + std::to_string(entry_size) + " is not " +
                std::to_string(expected_size));
  }
  // Bounding cEnt by what the entry area holds keeps every read inside the page; for a Unicode NBT
  // leaf a cEnt above 15 fails.
  if (count > meta / expected_size) {
    reader.Fail("BTPAGE cEnt " + std::to_string(count) + " does not fit the page");
  }
  for (std::size_t i = 0; i < count; ++i)
    ReadEntry(layout, reader, i * expected_size, type, result);
  return result;
}

std::array<std::byte, kPageSize> SerializeBTreePage(const Layout& layout, const BTreePage& page,
                                                    PageType type, std::uint64_t bid,
                                                    std::uint64_t ib) {
  // Zero-filled so padding and unused entry slots are written as zeros.
  std::array<std::byte, kPageSize> bytes{};
  ByteWriter writer(bytes);
  const std::size_t entry_size = EntrySize(layout, type, page.level);
  const std::size_t count = EntryCount(page, type);
  assert(count <= MaxEntries(layout, type, page.level));
  for (std::size_t i = 0; i < count; ++i) WriteEntry(layout, writer, i * entry_size, type, page, i);
  const std::size_t meta = layout.btree_entries_size;
  writer.U8(meta, static_cast<std::uint8_t>(count));
  // cEntMax is always written as MaxEntries for the tree and level, never taken from a parsed
  // page.
  writer.U8(meta + 1, static_cast<std::uint8_t>(MaxEntries(layout, type, page.level)));
  writer.U8(meta + 2, static_cast<std::uint8_t>(entry_size));
  writer.U8(meta + 3, page.level);
  SealPage(layout, bytes, type, bid, ib);
  return bytes;
}

}  // namespace pst::ndb
