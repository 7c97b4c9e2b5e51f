/*
 * Reads and writes ROOT at a given offset, with each id-sized field taking 8 or 4 bytes as the
 * layout's id_size says.
 */
#include "pst/ndb/root.h"

namespace pst::ndb {

std::uint64_t ReadId(const Layout& layout, const ByteReader& reader, std::size_t offset) {
  // Any id_size other than 8 reads 4 bytes, zero-extended.
  return layout.id_size == 8 ? reader.U64(offset) : reader.U32(offset);
}

void WriteId(const Layout& layout, ByteWriter& writer, std::size_t offset, std::uint64_t value) {
  if (layout.id_size == 8) {
    writer.U64(offset, value);
  } else {
    // Only the low 32 bits are written here.
    writer.U32(offset, static_cast<std::uint32_t>(value));
  }
}

Root ReadRoot(const Layout& layout, const ByteReader& reader, std::size_t offset) {
  const std::size_t n = layout.id_size;
  // Skips dwReserved; next() then reads the eight id fields in order, moving ahead by id_size each
  // time.
  std::size_t at = offset + 4;
  auto next = [&] {
    const std::uint64_t value = ReadId(layout, reader, at);
    at += n;
    return value;
  };
  Root root;
  root.file_eof = next();
  root.last_amap = next();
  root.amap_free = next();
  root.pmap_free = next();
  root.nbt.bid = next();
  root.nbt.ib = next();
  root.bbt.bid = next();
  root.bbt.ib = next();
  // With Unicode, 4 + 8 * 8 = 68, so fAMapValid sits at offset + 68, followed by 3 reserved bytes
  // up to RootSize 72.
  root.amap_valid = reader.U8(at);
  return root;
}

void WriteRoot(const Layout& layout, const Root& root, ByteWriter& writer, std::size_t offset) {
  const std::size_t n = layout.id_size;
  // The reserved fields are written as zero, so every one of the RootSize bytes is set; with ANSI
  // that is 4 + 8 * 4 + 4 = 40.
  writer.U32(offset, 0);
  std::size_t at = offset + 4;
  for (std::uint64_t value : {root.file_eof, root.last_amap, root.amap_free, root.pmap_free,
                              root.nbt.bid, root.nbt.ib, root.bbt.bid, root.bbt.ib}) {
    WriteId(layout, writer, at, value);
    at += n;
  }
  writer.U8(at, root.amap_valid);
  writer.U8(at + 1, 0);
  writer.U16(at + 2, 0);
}

}  // namespace pst::ndb
