/*
 * Reads, builds and writes the file header. ParseHeader checks the magic numbers, takes the format
 * from the version (which selects the layout and field offsets), verifies the CRCs, sentinel and
 * crypt method, and reads the IDs, counters and root. It also keeps the raw bytes. SerializeHeader
 * writes the modelled fields over a copy of those raw bytes and recomputes the CRCs last, so bytes
 * this code does not model survive a parse and serialize round trip. NewHeader makes the raw bytes
 * for a blank header.
 */
#include "pst/ndb/header.h"

#include <algorithm>

#include "pst/byte_reader.h"
#include "pst/byte_writer.h"
#include "pst/error.h"
#include "pst/ndb/crc.h"

namespace pst::ndb {
namespace {

constexpr std::uint32_t kMagic = 0x4E444221;    // "!BDN"
constexpr std::uint16_t kMagicClient = 0x4D53;  // "SM"
constexpr std::uint16_t kUnicodeVersion = 23;
constexpr std::uint16_t kAnsiVersion = 14;
constexpr std::uint16_t kClientVersion = 19;
constexpr std::uint8_t kSentinel = 0x80;
constexpr std::size_t kPartialCrcOffset = 8;
constexpr std::size_t kPartialCrcLength = 471;
constexpr std::size_t kFullCrcLength = 516;

// Byte positions of each field within the header, which differ between the two formats.
struct Offsets {
  std::size_t next_page_bid, next_block_bid, unique, nid_counters, root, free_map, free_page_map,
      sentinel, full_crc;
};

constexpr Offsets kUnicodeOffsets{32, 516, 40, 44, 180, 256, 384, 512, 524};
constexpr Offsets kAnsiOffsets{28, 24, 32, 36, 164, 204, 332, 460, 0};

// Any format other than kUnicode uses the ANSI offsets.
const Offsets& OffsetsOf(Format format) {
  return format == Format::kUnicode ? kUnicodeOffsets : kAnsiOffsets;
}

Format FormatOf(const ByteReader& reader) {
  const std::uint16_t version = reader.U16(10);
  // Both 14 and 15 are read as ANSI, but NewHeader writes only 14.
  if (version == 14 || version == 15) return Format::kAnsi;
  if (version == 23) return Format::kUnicode;
  if (version == 36) {
    throw Error(ErrorKind::kUnsupported,
                "HEADER wVer 36 (4 KiB pages, an OST file) is not a PST file",
                At{.offset = 10, .structure = "HEADER"});
  }
  throw Error(ErrorKind::kUnsupported, "HEADER wVer " + std::to_string(version) + " is unknown",
              At{.offset = 10, .structure = "HEADER"});
}

Encryption EncryptionOf(std::uint8_t method, std::size_t offset) {
  switch (method) {
    case 0:
      return Encryption::kNone;
    case 1:
      return Encryption::kCompressible;
    case 2:
      return Encryption::kHigh;
    default:
      throw Error(ErrorKind::kUnsupported, "HEADER bCryptMethod " + Hex(method) + " is unknown",
                  At{.offset = offset, .structure = "HEADER"});
  }
}

std::uint8_t CryptMethodOf(Encryption encryption) {
  switch (encryption) {
    case Encryption::kNone:
      return 0;
    case Encryption::kCompressible:
      return 1;
    case Encryption::kHigh:
      return 2;
  }
  return 0;
}

// Both CRCs start at kPartialCrcOffset and differ only in length; a mismatch throws only when
// kCheckChecksums is set.
void CheckCrc(const ByteReader& reader, std::size_t field, std::size_t length, const char* name) {
  const std::uint32_t stored = reader.U32(field);
  const std::uint32_t computed = ComputeCrc(reader.Bytes(kPartialCrcOffset, length));
  if (kCheckChecksums && stored != computed) {
    throw Error(ErrorKind::kCorrupt,
                std::string("HEADER ") + name + " mismatch (stored " + Hex(stored) + ", computed " +
                    Hex(computed) + "): the file is damaged",
                At{.offset = field, .structure = "HEADER"});
  }
}

}  // namespace

Header ParseHeader(std::span<const std::byte> bytes) {
  const ByteReader reader(bytes, "HEADER", At{.offset = 0});
  // Only 4 bytes are checked here, because the full header size depends on the format, which is
  // not known until the version is read.
  if (bytes.size() < 4 || reader.U32(0) != kMagic) {
    throw Error(ErrorKind::kCorrupt, "not a PST file (HEADER dwMagic is not !BDN)",
                At{.offset = 0, .structure = "HEADER"});
  }
  if (reader.U16(8) != kMagicClient) {
    throw Error(ErrorKind::kUnsupported,
                "HEADER wMagicClient is not SM (an OST or PAB file, not a PST file)",
                At{.offset = 8, .structure = "HEADER"});
  }
  Header header;
  header.format = FormatOf(reader);
  const Layout& layout = LayoutOf(header.format);
  const Offsets& at = OffsetsOf(header.format);
  if (bytes.size() < layout.header_size) reader.Fail("is truncated");
  CheckCrc(reader, 4, kPartialCrcLength, "dwCRCPartial");
  if (header.format == Format::kUnicode) CheckCrc(reader, at.full_crc, kFullCrcLength, "dwCRCFull");
  if (reader.U8(at.sentinel) != kSentinel) reader.Fail("bSentinel is not 0x80");
  // The crypt method byte follows the sentinel; its offset is passed so that an error can point at
  // it.
  header.encryption = EncryptionOf(reader.U8(at.sentinel + 1), at.sentinel + 1);
  header.next_page_bid = ReadId(layout, reader, at.next_page_bid);
  header.next_block_bid = ReadId(layout, reader, at.next_block_bid);
  header.unique = reader.U32(at.unique);
  for (std::size_t i = 0; i < kNidCounterCount; ++i) {
    header.nid_counters[i] = reader.U32(at.nid_counters + 4 * i);
  }
  header.root = ReadRoot(layout, reader, at.root);
  // Exactly header_size bytes are kept even if more were given, so SerializeHeader starts from the
  // same bytes.
  const auto raw = bytes.first(layout.header_size);
  header.raw.assign(raw.begin(), raw.end());
  return header;
}

Header NewHeader(Format format, Encryption encryption) {
  const Layout& layout = LayoutOf(format);
  const Offsets& at = OffsetsOf(format);
  Header header;
  header.format = format;
  header.encryption = encryption;
  // The bytes start as zeros, so every field not written below reads as zero.
  header.raw.assign(layout.header_size, std::byte{0});
  ByteWriter writer(header.raw);
  writer.U32(0, kMagic);
  writer.U16(8, kMagicClient);
  writer.U16(10, format == Format::kUnicode ? kUnicodeVersion : kAnsiVersion);
  writer.U16(12, kClientVersion);
  writer.U8(14, 1);  // bPlatformCreate
  writer.U8(15, 1);  // bPlatformAccess
  // rgbFM and rgbFP are deprecated; Outlook fills them with 0xFF.
  const std::vector<std::byte> filled(128, std::byte{0xFF});
  writer.Bytes(at.free_map, filled);
  writer.Bytes(at.free_page_map, filled);
  writer.U8(at.sentinel, kSentinel);
  return header;
}

std::vector<std::byte> SerializeHeader(const Header& header) {
  const Layout& layout = LayoutOf(header.format);
  const Offsets& at = OffsetsOf(header.format);
  std::vector<std::byte> bytes = header.raw;
  // Raw bytes of another length are cut or zero-padded to the format's header size.
  bytes.resize(layout.header_size);
  ByteWriter writer(bytes);
  WriteId(layout, writer, at.next_page_bid, header.next_page_bid);
  WriteId(layout, writer, at.next_block_bid, header.next_block_bid);
  writer.U32(at.unique, header.unique);
  for (std::size_t i = 0; i < kNidCounterCount; ++i) {
    writer.U32(at.nid_counters + 4 * i, header.nid_counters[i]);
  }
  WriteRoot(layout, header.root, writer, at.root);
  writer.U8(at.sentinel + 1, CryptMethodOf(header.encryption));
  const std::span<const std::byte> view(bytes);
  // CRCs come after every other field because they cover them. The partial CRC spans bytes 8 to
  // 478 (8 + 471), and the Unicode full CRC spans 8 to 523 (8 + 516), ending just before its own
  // field at 524.
  writer.U32(4, ComputeCrc(view.subspan(kPartialCrcOffset, kPartialCrcLength)));
  if (header.format == Format::kUnicode) {
    writer.U32(at.full_crc, ComputeCrc(view.subspan(kPartialCrcOffset, kFullCrcLength)));
  }
  return bytes;
}

}  // namespace pst::ndb
