#pragma once

// ROOT, [MS-PST] 2.2.2.5: the file's current state, held inside the HEADER.
// 72 (Unicode) / 40 (ANSI) bytes; sizes below are Unicode / ANSI.
//   dwReserved 4 | ibFileEof 8/4 | ibAMapLast 8/4 | cbAMapFree 8/4 | cbPMapFree 8/4
//   | BREFNBT 16/8 | BREFBBT 16/8 | fAMapValid 1 | bReserved 1 | wReserved 2

#include <cstdint>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/layout.h"

namespace pst::ndb {

// BREF, [MS-PST] 2.2.2.4: a page or block's id and file offset.
struct BlockRef {
  std::uint64_t bid = 0;
  std::uint64_t ib = 0;
  friend bool operator==(const BlockRef&, const BlockRef&) = default;
};

constexpr std::uint8_t kAMapValid = 0x02;  // VALID_AMAP2

struct Root {
  std::uint64_t file_eof = 0;   // ibFileEof
  std::uint64_t last_amap = 0;  // ibAMapLast
  std::uint64_t amap_free = 0;  // cbAMapFree
  std::uint64_t pmap_free = 0;  // cbPMapFree
  BlockRef nbt;                 // BREFNBT
  BlockRef bbt;                 // BREFBBT
  std::uint8_t amap_valid = 0;  // fAMapValid
};

constexpr std::size_t RootSize(const Layout& layout) { return 8 + 8 * layout.id_size; }

Root ReadRoot(const Layout& layout, const ByteReader& reader, std::size_t offset);
void WriteRoot(const Layout& layout, const Root& root, ByteWriter& writer, std::size_t offset);

// Id-sized fields shared by every structure that holds BIDs or offsets.
std::uint64_t ReadId(const Layout& layout, const ByteReader& reader, std::size_t offset);
void WriteId(const Layout& layout, ByteWriter& writer, std::size_t offset, std::uint64_t value);

}  // namespace pst::ndb
