#pragma once

// TC (Table Context), [MS-PST] 2.3.4. The heap's hidUserRoot names the TCINFO.
//   TCINFO (22 + 8 * cCols bytes): 0 bType u8 (0x7C) | 1 cCols u8 |
//     2 rgib u16[4] (TCI_4b, TCI_2b, TCI_1b, TCI_bm: ends of the 8/4-byte, 2-byte
//     and 1-byte cell groups and of the row) | 10 hidRowIndex u32 | 14 hnidRows u32 |
//     18 hidIndex u32 (unused, 0) | 22 rgTCOLDESC[cCols]
//   TCOLDESC (8 bytes): 0 tag u32 | 4 ibData u16 | 6 cbData u8 | 7 iBit u8
//   Row index: a BTH of TCROWID records, key dwRowID u32, data dwRowIndex
//     (u32 Unicode, u16 ANSI).
//   Row matrix (hnidRows): rows of TCI_bm bytes; the cell existence bitmap
//     (bit iBit, most significant bit first) starts at TCI_1b. In a subnode, each
//     block holds a whole number of rows: floor(MaxBlockData / TCI_bm).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::ltp {

constexpr std::uint8_t kTableSignature = 0x7C;  // bTypeTC
constexpr std::size_t kTableInfoFixedSize = 1 + 1 + 2 * 4 + 4 + 4 + 4;
constexpr std::size_t kColumnDescriptorSize = 4 + 2 + 1 + 1;
static_assert(kTableInfoFixedSize == 22 && kColumnDescriptorSize == 8);
constexpr std::size_t kRowIdKeySize = 4;

// rgib indexes.
enum RowGroup : std::size_t { kEnd4Byte = 0, kEnd2Byte = 1, kEnd1Byte = 2, kEndRow = 3 };

struct TableInfo {
  std::array<std::uint16_t, 4> group_ends{};  // rgib
  std::uint32_t row_index = 0;               // hidRowIndex
  std::uint32_t rows = 0;                    // hnidRows
  std::vector<ColumnDescriptor> columns;
};

// Throws kCorrupt (with the node's NID) when the TCINFO breaks the layout.
TableInfo DecodeTableInfo(std::span<const std::byte> bytes, std::uint32_t nid);
std::vector<std::byte> EncodeTableInfo(const TableInfo& info);

constexpr std::size_t RowIndexEntrySize(FileFormat format) { return format == FileFormat::kUnicode ? 4 : 2; }

// Appends a TCROWID record.
void AppendRowIndexRecord(std::vector<std::byte>& records, std::uint32_t row_id, std::uint32_t row,
                          FileFormat format);

// Throws kLimit when a table of `rows` rows cannot take another: an ANSI
// TCROWID holds a 16-bit row index.
void RefuseRowPastLimit(FileFormat format, std::size_t rows);

// How a column's cell holds its value: in place (fixed-size types that fit),
// or as the HNID of the value (variable-size types, GUIDs, multi-valued).
bool CellHoldsHnid(const ColumnDescriptor& column);

// rgib for a set of columns: where each cell group ends, then the bitmap of
// one bit per column.
std::array<std::uint16_t, 4> GroupEnds(std::span<const ColumnDescriptor> columns);

// Cell existence bitmap bit of a column.
bool CellExists(std::span<const std::byte> row, std::size_t bitmap_at, std::uint8_t bit);
void SetCellExists(std::span<std::byte> row, std::size_t bitmap_at, std::uint8_t bit);

}  // namespace pst::ltp
