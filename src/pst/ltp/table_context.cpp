// TableContext: reads a TC (see tc_format.h). Rows in a subnode are read one
// block at a time, so a large table costs one block of memory.

#include <algorithm>
#include <string>

#include "pst/ltp/bth.h"
#include "pst/ltp/heap_node.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {

// Reads a table context from a heap node. The constructor checks the heap client, decodes the
// table info at the user root and opens the row index BTH. It then locates the row matrix: either
// one heap item copied into heap_rows, or a subnode read block by block through a single cached
// block. RowBytes turns a row number into that row's bytes, cells are decoded by column
// descriptor, and FindRow maps a row id to a row number through the row index. The cache fields
// are mutable, so const reads change shared state.
struct TableContext::Impl {
  explicit Impl(const NodeSource& node) : heap(node) {
    if (heap.client() != HeapClient::kTableContext) heap.Fail("heap is not a table context");
    info = DecodeTableInfo(heap.Item(heap.user_root()), node.nid());
    // DecodeTableInfo has already refused a zero row end, so the divisions in OpenRows and
    // RowBytes never divide by zero.
    row_size = info.group_ends[kEndRow];
    row_index.emplace(heap, info.row_index);
    // Keys must be the 4-byte row id, and FindRow reads each record as a u32 or u16 row number, so
    // a wider record is refused here.
    if (row_index->key_size() != kRowIdKeySize || row_index->entry_size() > 4)
      heap.Fail("TC row index has the wrong key or record size");
    OpenRows();
  }

  void OpenRows() {
    // hnidRows 0 is an empty table: row_count stays 0 and every RowBytes call throws kNotFound.
    if (info.rows == 0) return;
    if (IsHid(info.rows)) {
      std::span<const std::byte> matrix = heap.Item(info.rows);
      heap_rows.assign(matrix.begin(), matrix.end());
      row_count = heap_rows.size() / row_size;
      rows_per_block = std::max<std::size_t>(row_count, 1);
      return;
    }
    matrix_node = heap.OpenSubnode(info.rows);
    rows_per_block = MaxBlockData(heap.node().format()) / row_size;
    std::size_t block_bytes = rows_per_block * row_size;
    std::uint64_t size = matrix_node->DataSize();
    // Full blocks hold rows_per_block rows and the last block holds the rest. For example, with
    // 24-byte rows, 3 rows per block and 200 bytes, 2 full blocks give 6 rows and the 56-byte tail
    // 2 more: 8 rows, needing 3 blocks.
    row_count = static_cast<std::size_t>(size / block_bytes * rows_per_block + size % block_bytes / row_size);
    if ((row_count + rows_per_block - 1) / rows_per_block != matrix_node->BlockCount())
      heap.Fail("TC row matrix blocks do not match its size");
  }

  std::span<const std::byte> RowBytes(std::size_t row) const {
    if (row >= row_count) throw Error(ErrorKind::kNotFound, "table row " + std::to_string(row) + " is past the end");
    std::size_t offset = row % rows_per_block * row_size;
    if (!matrix_node) return std::span(heap_rows).subspan(row * row_size, row_size);
    std::size_t block = row / rows_per_block;
    // cached_block starts at SIZE_MAX so the first read always loads; only one block is kept, so
    // reads that alternate between blocks re-read each time.
    if (cached_block != block) {
      cached = matrix_node->ReadBlock(block);
      cached_block = block;
    }
    // The block count check does not cover each block's length, so a short block is caught here.
    if (offset + row_size > cached.size()) heap.Fail("TC row matrix block is shorter than its rows");
    return std::span(cached).subspan(offset, row_size);
  }

  std::optional<PropertyValue> Cell(std::span<const std::byte> row, const ColumnDescriptor& column) const {
    // The existence bitmap starts at the end of the 1-byte group; a clear bit means the cell is
    // absent.
    if (!CellExists(row, info.group_ends[kEnd1Byte], column.bit)) return std::nullopt;
    std::span<const std::byte> cell = row.subspan(column.offset, column.size);
    if (CellHoldsHnid(column)) return PropertyValue(column.tag, heap.ReadHnid(heap.Reader(cell, "TC cell").U32(0)));
    return PropertyValue(column.tag, {cell.begin(), cell.end()});
  }

  HeapNode heap;
  TableInfo info;
  std::size_t row_size = 0;
  std::optional<Bth> row_index;
  std::vector<std::byte> heap_rows;
  std::unique_ptr<NodeSource> matrix_node;
  std::size_t row_count = 0;
  std::size_t rows_per_block = 1;
  mutable std::vector<std::byte> cached;
  mutable std::size_t cached_block = SIZE_MAX;
};

TableContext::TableContext(const NodeSource& node) : impl_(std::make_unique<Impl>(node)) {}
TableContext::~TableContext() = default;

const std::vector<ColumnDescriptor>& TableContext::columns() const { return impl_->info.columns; }

std::size_t TableContext::RowCount() const { return impl_->row_count; }

std::uint32_t TableContext::RowId(std::size_t row) const {
  return impl_->heap.Reader(impl_->RowBytes(row), "TC row").U32(0);
}

std::optional<std::size_t> TableContext::FindRow(std::uint32_t row_id) const {
  std::optional<std::span<const std::byte>> entry = impl_->row_index->Find(row_id);
  if (!entry) return std::nullopt;
  ByteReader record = impl_->heap.Reader(*entry, "TCROWID");
  std::size_t row = entry->size() == 4 ? record.U32(0) : record.U16(0);
  if (row >= impl_->row_count) impl_->heap.Fail("TC row index points past the last row");
  return row;
}

std::optional<PropertyValue> TableContext::Cell(std::size_t row, std::uint32_t tag) const {
  // A tag that names no column returns nullopt before the row is read, so an out-of-range row then
  // does not throw.
  for (const ColumnDescriptor& column : impl_->info.columns)
    if (column.tag == tag) return impl_->Cell(impl_->RowBytes(row), column);
  return std::nullopt;
}

std::vector<PropertyValue> TableContext::Row(std::size_t row) const {
  std::span<const std::byte> bytes = impl_->RowBytes(row);
  std::vector<PropertyValue> cells;
  cells.reserve(impl_->info.columns.size());
  for (const ColumnDescriptor& column : impl_->info.columns)
    if (std::optional<PropertyValue> cell = impl_->Cell(bytes, column)) cells.push_back(std::move(*cell));
  return cells;
}

}  // namespace pst::ltp
