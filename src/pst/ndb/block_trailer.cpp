/*
 * Checks and writes the trailer at the end of each stored block, placing cb, wSig, dwCRC and bid
 * at offsets that depend on the format. CheckBlock validates a block read from disk against its
 * BBT entry. SealBlock and SealBlockInPlace build a whole trailer. ResealMovedBlock and RewriteCrc
 * rewrite only the fields that change when a block moves or when its data changes in place.
 */
#include "pst/ndb/block_trailer.h"

#include <algorithm>
#include <cassert>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/ndb/block_signature.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/root.h"

namespace pst::ndb {
namespace {

struct TrailerOffsets {
  std::size_t size, signature, crc, bid;
};

TrailerOffsets OffsetsOf(const Layout& layout) {
  // The formats differ only in where dwCRC and bid sit: 4 and 8 for Unicode, 8 and 4 for ANSI,
  // with its 32-bit bid.
  if (layout.format == Format::kUnicode) return {0, 2, 4, 8};
  return {0, 2, 8, 4};
}

}  // namespace

std::span<const std::byte> CheckBlock(const Layout& layout, std::span<const std::byte> stored,
                                      Bid bid, std::uint64_t ib, std::uint16_t size) {
  const ByteReader reader(stored, "BLOCKTRAILER", At{.offset = ib, .bid = bid});
  // The stored length must equal BlockDiskSize for the entry's cb, which also keeps the trailer
  // offsets below inside the span.
  if (stored.size() != BlockDiskSize(layout, size)) reader.Fail("does not match the block's size");
  const TrailerOffsets at = OffsetsOf(layout);
  const std::size_t trailer = stored.size() - layout.block_trailer_size;
  if (reader.U16(trailer + at.size) != size) reader.Fail("cb does not match the BBT entry");
  if (ReadId(layout, reader, trailer + at.bid) != bid) reader.Fail("bid does not match the block");
  // The returned data is the first cb bytes, without padding or trailer.
  const auto data = stored.first(size);
  // When kCheckChecksums is false, only the length, cb and bid are checked.
  if (!kCheckChecksums) return data;
  if (reader.U32(trailer + at.crc) != ComputeCrc(data)) reader.Fail("dwCRC mismatch");
  // wSig mixes the offset with the bid, so a block read from the wrong place fails here even when
  // its CRC matches.
  if (reader.U16(trailer + at.signature) != ComputeSignature(ib, bid)) {
    reader.Fail("wSig mismatch");
  }
  return data;
}

std::vector<std::byte> SealBlock(const Layout& layout, std::span<const std::byte> data, Bid bid,
                                 std::uint64_t ib) {
  std::vector<std::byte> stored(BlockDiskSize(layout, data.size()));
  std::copy(data.begin(), data.end(), stored.begin());
  SealBlockInPlace(layout, stored, data.size(), bid, ib);
  return stored;
}

void SealBlockInPlace(const Layout& layout, std::span<std::byte> stored, std::size_t size, Bid bid,
                      std::uint64_t ib) {
  assert(size <= layout.max_payload() && stored.size() == BlockDiskSize(layout, size));
  const std::size_t trailer = stored.size() - layout.block_trailer_size;
  // Zeroing from the end of the data clears the padding and any old trailer bytes before the
  // fields are written.
  std::fill(stored.begin() + static_cast<std::ptrdiff_t>(size), stored.end(), std::byte{0});
  ByteWriter writer(stored);
  const TrailerOffsets at = OffsetsOf(layout);
  writer.U16(trailer + at.size, static_cast<std::uint16_t>(size));
  writer.U16(trailer + at.signature, ComputeSignature(ib, bid));
  // The CRC covers only the data bytes, not the padding.
  writer.U32(trailer + at.crc, ComputeCrc(stored.first(size)));
  WriteId(layout, writer, trailer + at.bid, bid);
}

void ResealMovedBlock(const Layout& layout, std::span<std::byte> stored, Bid bid,
                      std::uint64_t ib) {
  const std::size_t trailer = stored.size() - layout.block_trailer_size;
  ByteWriter writer(stored);
  const TrailerOffsets at = OffsetsOf(layout);
  // A move leaves the data, and so cb and dwCRC, unchanged, but wSig depends on both offset and
  // bid, so it is recomputed.
  writer.U16(trailer + at.signature, ComputeSignature(ib, bid));
  WriteId(layout, writer, trailer + at.bid, bid);
}

void RewriteCrc(const Layout& layout, std::span<std::byte> stored, std::size_t size) {
  const std::size_t trailer = stored.size() - layout.block_trailer_size;
  ByteWriter writer(stored);
  // Offset and bid are unchanged, so wSig stays valid and only the CRC is recomputed.
  writer.U32(trailer + OffsetsOf(layout).crc, ComputeCrc(stored.first(size)));
}

}  // namespace pst::ndb
