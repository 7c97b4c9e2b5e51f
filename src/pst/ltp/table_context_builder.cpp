// TableContextBuilder: keeps a table's rows in memory and writes the whole TC
// (see tc_format.h) on each Build.

#include <algorithm>
#include <unordered_map>

#include "pst/byte_writer.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/heap_builder.h"
#include "pst/ltp/le_bytes.h"
#include "pst/ltp/pc_format.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {

struct TableContextBuilder::Impl {
  using Cells = std::vector<std::optional<std::vector<std::byte>>>;  // by column
  struct Row {
    std::uint32_t id = 0;
    Cells cells;
  };

  std::optional<std::size_t> ColumnOf(std::uint32_t tag) const {
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].tag == tag) return i;
    return std::nullopt;
  }

  void SetCells(Row& row, std::span<const PropertyValue> values) const {
    for (const PropertyValue& value : values)
      if (std::optional<std::size_t> column = ColumnOf(value.tag()))
        row.cells[*column] = std::vector<std::byte>(value.bytes().begin(), value.bytes().end());
    if (std::optional<std::size_t> column = ColumnOf(kTagLtpRowId)) {
      std::vector<std::byte> id;
      AppendU32(id, row.id);
      row.cells[*column] = std::move(id);
    }
  }

  void Reindex() {
    positions.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) positions[rows[i].id] = i;
  }

  // The bytes of one row; values that do not fit in their cell go to the heap
  // or to subnodes.
  std::vector<std::byte> EncodeRow(const Row& row, HeapBuilder& heap, NodeContent& content,
                                   std::uint32_t& subnode_count) const {
    std::vector<std::byte> bytes(group_ends[kEndRow]);
    std::vector<std::byte> zero(4);
    ByteWriter(bytes).U32(0, row.id);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const ColumnDescriptor& column = columns[i];
      if (!row.cells[i]) continue;
      const std::vector<std::byte>& value = *row.cells[i];
      std::span<std::byte> cell = std::span(bytes).subspan(column.offset, column.size);
      if (!CellHoldsHnid(column)) {
        std::copy_n(value.begin(), std::min(value.size(), cell.size()), cell.begin());
      } else if (value.empty()) {
        ByteWriter(cell).U32(0, 0);  // HNID 0: an empty value, as Outlook writes it
      } else if (value.size() <= kMaxHeapItemSize) {
        ByteWriter(cell).U32(0, heap.Allocate(value));
      } else {
        std::uint32_t nid = (++subnode_count << 5) | kSubnodeNidType;
        content.subnodes.push_back({nid, NodeContent{CutIntoBlocks(value, format), nullptr, {}}});
        ByteWriter(cell).U32(0, nid);
      }
      SetCellExists(bytes, group_ends[kEnd1Byte], column.bit);
    }
    return bytes;
  }

  // TCROWID records sorted by row id.
  std::vector<std::byte> RowIndexRecords() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // row id, row
    for (const Row& row : rows) index.emplace_back(row.id, static_cast<std::uint32_t>(index.size()));
    std::sort(index.begin(), index.end());
    std::vector<std::byte> records;
    for (const auto& [id, row] : index) {
      AppendU32(records, id);
      if (RowIndexEntrySize(format) == 4) AppendU32(records, row);
      else AppendU16(records, static_cast<std::uint16_t>(row));
    }
    return records;
  }

  // A row matrix subnode: whole rows in each block.
  NodeContent MatrixContent(std::span<const std::byte> matrix) const {
    std::size_t block_size = MaxBlockData(format) / group_ends[kEndRow] * group_ends[kEndRow];
    NodeContent content;
    for (std::size_t at = 0; at < matrix.size(); at += block_size) {
      std::size_t size = std::min(block_size, matrix.size() - at);
      content.blocks.emplace_back(matrix.begin() + at, matrix.begin() + at + size);
    }
    return content;
  }

  FileFormat format = FileFormat::kUnicode;
  std::vector<ColumnDescriptor> columns;
  std::array<std::uint16_t, 4> group_ends{};
  std::vector<Row> rows;
  std::unordered_map<std::uint32_t, std::size_t> positions;  // row id -> index in rows
};

TableContextBuilder::TableContextBuilder(FileFormat format, std::vector<ColumnDescriptor> columns)
    : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
  impl_->group_ends = GroupEnds(columns);
  impl_->columns = std::move(columns);
}

TableContextBuilder TableContextBuilder::Load(const TableContext& table, FileFormat format) {
  TableContextBuilder builder(format, table.columns());
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    std::vector<PropertyValue> cells = table.Row(row);
    builder.AddRow(table.RowId(row), cells);
  }
  return builder;
}

TableContextBuilder::~TableContextBuilder() = default;
TableContextBuilder::TableContextBuilder(TableContextBuilder&&) noexcept = default;
TableContextBuilder& TableContextBuilder::operator=(TableContextBuilder&&) noexcept = default;

const std::vector<ColumnDescriptor>& TableContextBuilder::columns() const { return impl_->columns; }

std::size_t TableContextBuilder::RowCount() const { return impl_->rows.size(); }

bool TableContextBuilder::HasRow(std::uint32_t row_id) const { return impl_->positions.contains(row_id); }

bool TableContextBuilder::AddRow(std::uint32_t row_id, std::span<const PropertyValue> cells) {
  if (HasRow(row_id)) return false;
  constexpr std::size_t kMaxAnsiRows = 0x10000;  // an ANSI TCROWID holds a 16-bit row index
  if (impl_->format == FileFormat::kAnsi && impl_->rows.size() == kMaxAnsiRows)
    throw Error(ErrorKind::kLimit, "an ANSI table context holds at most 65536 rows");
  Impl::Row row{row_id, Impl::Cells(impl_->columns.size())};
  impl_->SetCells(row, cells);
  impl_->positions[row_id] = impl_->rows.size();
  impl_->rows.push_back(std::move(row));
  return true;
}

bool TableContextBuilder::UpdateRow(std::uint32_t row_id, std::span<const PropertyValue> cells) {
  auto it = impl_->positions.find(row_id);
  if (it == impl_->positions.end()) return false;
  impl_->SetCells(impl_->rows[it->second], cells);
  return true;
}

bool TableContextBuilder::RemoveRow(std::uint32_t row_id) {
  auto it = impl_->positions.find(row_id);
  if (it == impl_->positions.end()) return false;
  impl_->rows.erase(impl_->rows.begin() + static_cast<std::ptrdiff_t>(it->second));
  impl_->Reindex();
  return true;
}

NodeContent TableContextBuilder::Build() const {
  const Impl& impl = *impl_;
  NodeContent content;
  std::uint32_t subnode_count = 0;
  HeapBuilder heap(impl.format, HeapClient::kTableContext);
  BthBuilder row_index(heap, kRowIdKeySize, RowIndexEntrySize(impl.format), impl.rows.size());
  TableInfo info{impl.group_ends, row_index.header(), 0, impl.columns};
  Hid info_hid = heap.Allocate(EncodeTableInfo(info));
  heap.set_user_root(info_hid);
  row_index.ReserveItems(heap);

  // A row matrix that fits in the heap goes before the values, as Outlook places it.
  std::size_t matrix_size = impl.rows.size() * impl.group_ends[kEndRow];
  bool matrix_in_heap = matrix_size > 0 && matrix_size <= kMaxHeapItemSize;
  if (matrix_in_heap) info.rows = heap.Allocate(std::vector<std::byte>(matrix_size));
  std::vector<std::byte> matrix;
  matrix.reserve(matrix_size);
  for (const Impl::Row& row : impl.rows) {
    std::vector<std::byte> bytes = impl.EncodeRow(row, heap, content, subnode_count);
    matrix.insert(matrix.end(), bytes.begin(), bytes.end());
  }
  row_index.Fill(heap, impl.RowIndexRecords());
  if (matrix_in_heap) {
    heap.Overwrite(info.rows, matrix);
  } else if (!matrix.empty()) {
    info.rows = (++subnode_count << 5) | kSubnodeNidType;
    content.subnodes.push_back({info.rows, impl.MatrixContent(matrix)});
  }
  heap.Overwrite(info_hid, EncodeTableInfo(info));
  content.blocks = heap.Finish();
  return content;
}

}  // namespace pst::ltp
