/*
 * Reads and writes the PAGETRAILER of a 512-byte page. CheckPage and SealPage take the trailer's
 * field positions from OffsetsOf, so checking and sealing always agree for either format.
 * CheckPage checks the type byte and its repeat, the CRC over the data part and, for signed types,
 * the signature, and returns the stored bid. SealPage writes the same fields from the page type,
 * bid and file offset once the data part is final.
 */
#include "pst/ndb/page_trailer.h"

#include <cassert>
#include <string>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/block_signature.h"
#include "pst/ndb/crc.h"

namespace pst::ndb {
namespace {

struct TrailerOffsets {
  std::size_t type, type_repeat, signature, crc, bid;
};

TrailerOffsets OffsetsOf(const Layout& layout) {
  const std::size_t base = layout.page_data_size;
  // ANSI swaps the CRC and bid: with base 500 the bid is at 504 and the CRC at 508, while Unicode
  // (base 496) has the CRC at 500 and the bid at 504.
  if (layout.format == Format::kUnicode) return {base, base + 1, base + 2, base + 4, base + 8};
  return {base, base + 1, base + 2, base + 8, base + 4};
}

// Allocation maps and the density list are written in place; only B-tree
// pages carry a signature.
bool IsSigned(PageType type) {
  // Only these three types get a signature computed and checked; every other type is sealed with
  // wSig 0 and its signature is never read.
  return type == PageType::kBlockBTree || type == PageType::kNodeBTree ||
         type == PageType::kDensityList;
}

// A 4-byte ANSI id is read as u32 and widened, so callers always get a 64-bit value.
std::uint64_t ReadId(const Layout& layout, const ByteReader& reader, std::size_t offset) {
  return layout.id_size == 8 ? reader.U64(offset) : reader.U32(offset);
}

}  // namespace

const char* PageTypeName(PageType type) {
  switch (type) {
    case PageType::kBlockBTree:
      return "BBT page";
    case PageType::kNodeBTree:
      return "NBT page";
    case PageType::kFreeMap:
      return "FMap page";
    case PageType::kPageMap:
      return "PMap page";
    case PageType::kAllocationMap:
      return "AMap page";
    case PageType::kFreePageMap:
      return "FPMap page";
    case PageType::kDensityList:
      return "density list page";
  }
  // Reached only for a byte value outside the enum, for example a PageType cast from a byte read
  // off disk.
  return "page";
}

std::uint64_t CheckPage(const Layout& layout, std::span<const std::byte> page, PageType expected,
                        std::uint64_t ib) {
  assert(page.size() == kPageSize);
  const TrailerOffsets at = OffsetsOf(layout);
  const ByteReader reader(page, PageTypeName(expected), At{.offset = ib});
  const std::uint8_t type = reader.U8(at.type);
  // Both ptype and ptypeRepeat must equal the expected type.
  if (type != static_cast<std::uint8_t>(expected) || reader.U8(at.type_repeat) != type) {
    reader.Fail("PAGETRAILER ptype is " + Hex(type) + ", not a " + PageTypeName(expected));
  }
  const std::uint64_t bid = ReadId(layout, reader, at.bid);
  if (kCheckChecksums && reader.U32(at.crc) != ComputeCrc(page.first(layout.page_data_size))) {
    reader.Fail("PAGETRAILER dwCRC mismatch");
  }
  // The signature depends on both the offset the page was read from and the bid in its trailer, so
  // a valid page read at the wrong offset fails here.
  if (kCheckChecksums && IsSigned(expected) &&
      reader.U16(at.signature) != ComputeSignature(ib, bid)) {
    reader.Fail("PAGETRAILER wSig mismatch");
  }
  return bid;
}

void SealPage(const Layout& layout, std::span<std::byte> page, PageType type, std::uint64_t bid,
              std::uint64_t ib) {
  assert(page.size() == kPageSize);
  const TrailerOffsets at = OffsetsOf(layout);
  ByteWriter writer(page);
  writer.U8(at.type, static_cast<std::uint8_t>(type));
  writer.U8(at.type_repeat, static_cast<std::uint8_t>(type));
  writer.U16(at.signature, IsSigned(type) ? ComputeSignature(ib, bid) : 0);
  if (layout.id_size == 8) {
    writer.U64(at.bid, bid);
  } else {
    writer.U32(at.bid, static_cast<std::uint32_t>(bid));
  }
  // The CRC covers only the first page_data_size bytes, not the trailer, so the data part must be
  // complete before sealing.
  writer.U32(at.crc, ComputeCrc(page.first(layout.page_data_size)));
}

}  // namespace pst::ndb
