/*
 * Decodes and encodes the TCINFO header and TCROWID records, and computes the row layout that
 * reader and writer share. Before any row is read, DecodeTableInfo checks the header, the rgib
 * order, the row size and every column descriptor against the row, throwing through ThrowCorrupt.
 * EncodeTableInfo writes the same fields at the same offsets. GroupEnds gives the rgib a writer
 * stores. CellExists and SetCellExists read and set the existence bitmap, whose bit 0 is the top
 * bit of its first byte.
 */
#include "pst/ltp/tc_format.h"

#include <algorithm>
#include <string>

#include "pst/byte_reader.h"
#include "pst/ltp/corrupt.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

constexpr std::size_t kHnidSize = 4;

bool IsCellSize(std::size_t size) { return size == 1 || size == 2 || size == 4 || size == 8; }

}  // namespace

TableInfo DecodeTableInfo(std::span<const std::byte> bytes, std::uint32_t nid) {
  auto fail = [nid](const std::string& what) { ThrowCorrupt(what, nid, "TCINFO"); };
  if (bytes.size() < kTableInfoFixedSize) fail("TCINFO is too short");
  if (std::to_integer<std::uint8_t>(bytes[0]) != kTableSignature) fail("TCINFO bType is not 0x7C");
  std::size_t count = std::to_integer<std::uint8_t>(bytes[1]);
  if (bytes.size() < kTableInfoFixedSize + count * kColumnDescriptorSize) fail("TCINFO cCols exceeds its size");
  ByteReader reader(bytes, "TCINFO", AtNode(nid, "TCINFO"));
  TableInfo info;
  for (std::size_t i = 0; i < 4; ++i) info.group_ends[i] = reader.U16(2 + 2 * i);
  const auto& ends = info.group_ends;
  if (!(ends[kEnd4Byte] <= ends[kEnd2Byte] && ends[kEnd2Byte] <= ends[kEnd1Byte] &&
        ends[kEnd1Byte] <= ends[kEndRow]))
    fail("TCINFO rgib offsets out of order");
  // The bitmap needs one bit per column, rounded up to whole bytes: 9 columns need 2.
  if (static_cast<std::size_t>(ends[kEndRow] - ends[kEnd1Byte]) < (count + 7) / 8) fail("TCINFO cell existence bitmap too small");
  // TableContext divides by the row size and keeps rows whole within a block, so zero and anything
  // past a Unicode block's data are refused.
  if (ends[kEndRow] == 0 || ends[kEndRow] > MaxBlockData(FileFormat::kUnicode))
    fail("TCINFO row size out of range");
  info.row_index = reader.U32(10);
  info.rows = reader.U32(14);
  std::size_t bitmap_bits = 8u * (ends[kEndRow] - ends[kEnd1Byte]);
  info.columns.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::size_t at = kTableInfoFixedSize + i * kColumnDescriptorSize;
    ColumnDescriptor column{reader.U32(at), reader.U16(at + 4), reader.U8(at + 6), reader.U8(at + 7)};
    // Each cell must lie before the bitmap, and its bit must lie inside the bitmap.
    if (!IsCellSize(column.size) || column.offset + column.size > ends[kEnd1Byte] || column.bit >= bitmap_bits)
      fail("TCOLDESC of column " + std::to_string(i) + " lies outside the row");
    info.columns.push_back(column);
  }
  return info;
}

std::vector<std::byte> EncodeTableInfo(const TableInfo& info) {
  std::vector<std::byte> bytes;
  bytes.reserve(kTableInfoFixedSize + kColumnDescriptorSize * info.columns.size());
  AppendU8(bytes, kTableSignature);
  AppendU8(bytes, static_cast<std::uint8_t>(info.columns.size()));
  for (std::uint16_t end : info.group_ends) AppendU16(bytes, end);
  AppendU32(bytes, info.row_index);
  AppendU32(bytes, info.rows);
  AppendU32(bytes, 0);  // hidIndex
  for (const ColumnDescriptor& column : info.columns) {
    AppendU32(bytes, column.tag);
    AppendU16(bytes, column.offset);
    AppendU8(bytes, column.size);
    AppendU8(bytes, column.bit);
  }
  return bytes;
}

void AppendRowIndexRecord(std::vector<std::byte>& records, std::uint32_t row_id, std::uint32_t row,
                          FileFormat format) {
  AppendU32(records, row_id);
  // RefuseRowPastLimit lets an ANSI table grow to at most 65536 rows, numbered 0 to 65535, which
  // fit 16 bits.
  if (RowIndexEntrySize(format) == 4)
    AppendU32(records, row);
  else
    AppendU16(records, static_cast<std::uint16_t>(row));
}

void RefuseRowPastLimit(FileFormat format, std::size_t rows) {
  constexpr std::size_t kMaxAnsiRows = 0x10000;
  // rows is the count before adding, so a table already holding 65536 rows throws.
  if (format == FileFormat::kAnsi && rows >= kMaxAnsiRows)
    throw Error(ErrorKind::kLimit, "an ANSI table context holds at most 65536 rows");
}

bool CellHoldsHnid(const ColumnDescriptor& column) {
  PropType type = TagType(column.tag);
  if (!IsKnownType(type)) return false;
  std::size_t fixed = FixedSize(type);
  if (fixed != 0 && fixed == column.size) return false;
  // Otherwise, only a 4-byte cell of a type other than null or unspecified holds an HNID.
  return column.size == kHnidSize && type != PropType::kNull && type != PropType::kUnspecified;
}

std::array<std::uint16_t, 4> GroupEnds(std::span<const ColumnDescriptor> columns) {
  std::array<std::size_t, 4> ends{};
  // The bitmap gets at least one bit per column, and more if some bit number is higher.
  std::size_t bits = columns.size();
  for (const ColumnDescriptor& column : columns) {
    std::size_t group = column.size >= 4 ? kEnd4Byte : column.size == 2 ? kEnd2Byte : kEnd1Byte;
    ends[group] = std::max<std::size_t>(ends[group], column.offset + column.size);
    bits = std::max<std::size_t>(bits, column.bit + 1u);
  }
  ends[kEnd2Byte] = std::max(ends[kEnd2Byte], ends[kEnd4Byte]);
  // Each group ends no earlier than the one before, so an empty group has zero width; for example,
  // only 4-byte cells ending at 12 set all three group ends to 12.
  ends[kEnd1Byte] = std::max(ends[kEnd1Byte], ends[kEnd2Byte]);
  ends[kEndRow] = ends[kEnd1Byte] + (bits + 7) / 8;
  return {static_cast<std::uint16_t>(ends[0]), static_cast<std::uint16_t>(ends[1]),
          static_cast<std::uint16_t>(ends[2]), static_cast<std::uint16_t>(ends[3])};
}

bool CellExists(std::span<const std::byte> row, std::size_t bitmap_at, std::uint8_t bit) {
  // For example, bit 9 is in byte 1, with mask 0x80 >> 1 = 0x40.
  std::uint8_t byte = std::to_integer<std::uint8_t>(row[bitmap_at + bit / 8]);
  return (byte & (0x80 >> (bit % 8))) != 0;
}

void SetCellExists(std::span<std::byte> row, std::size_t bitmap_at, std::uint8_t bit) {
  row[bitmap_at + bit / 8] |= static_cast<std::byte>(0x80 >> (bit % 8));
}

}  // namespace pst::ltp
