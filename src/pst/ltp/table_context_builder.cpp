// TableContextBuilder: keeps a table's rows in memory and writes the whole TC
// (see tc_format.h) on each Build.

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "pst/byte_writer.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/heap_builder.h"
#include "pst/ltp/le_bytes.h"
#include "pst/ltp/pc_format.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {

struct TableContextBuilder::Impl {
  static constexpr std::size_t kNoSlot = SIZE_MAX;

  // A row kept compactly: its bytes with the in-place cells and the bitmap
  // set, and the values of HNID cells one after another, so a table of
  // 100,000 rows takes tens of MB rather than hundreds.
  struct Row {
    std::uint32_t id = 0;
    std::vector<std::byte> bytes;     // TCI_bm bytes; HNID cells stay 0 until Build
    std::vector<std::byte> values;    // the HNID cells' values
    std::vector<std::uint32_t> ends;  // where each slot's value ends in values
  };

  void SetUp(std::vector<ColumnDescriptor> layout) {
    columns = std::move(layout);
    group_ends = GroupEnds(columns);
    slots.reserve(columns.size());
    column_of.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      column_of.emplace_back(columns[i].tag, i);
      slots.push_back(CellHoldsHnid(columns[i]) ? slot_count++ : kNoSlot);
    }
    std::sort(column_of.begin(), column_of.end());
  }

  std::optional<std::size_t> ColumnOf(std::uint32_t tag) const {
    auto at = std::lower_bound(column_of.begin(), column_of.end(), std::pair{tag, std::size_t{0}});
    if (at == column_of.end() || at->first != tag) return std::nullopt;
    return at->second;
  }

  Row NewRow(std::uint32_t id) const {
    return Row{id, std::vector<std::byte>(group_ends[kEndRow]), {}, std::vector<std::uint32_t>(slot_count)};
  }

  void SetCell(Row& row, std::size_t column, std::span<const std::byte> value) const {
    const ColumnDescriptor& descriptor = columns[column];
    if (std::size_t slot = slots[column]; slot != kNoSlot) {
      std::size_t begin = slot == 0 ? 0 : row.ends[slot - 1];
      std::size_t old_size = row.ends[slot] - begin;
      auto at = row.values.begin() + static_cast<std::ptrdiff_t>(begin);
      row.values.erase(at, at + static_cast<std::ptrdiff_t>(old_size));
      row.values.insert(row.values.begin() + static_cast<std::ptrdiff_t>(begin), value.begin(), value.end());
      for (std::size_t k = slot; k < slot_count; ++k)
        row.ends[k] = static_cast<std::uint32_t>(row.ends[k] - old_size + value.size());
    } else {
      std::span<std::byte> cell = std::span(row.bytes).subspan(descriptor.offset, descriptor.size);
      std::fill(cell.begin(), cell.end(), std::byte{0});
      std::copy_n(value.begin(), std::min(value.size(), cell.size()), cell.begin());
    }
    SetCellExists(row.bytes, group_ends[kEnd1Byte], descriptor.bit);
  }

  void SetCells(Row& row, std::span<const PropertyValue> values) const {
    // Rows stay in memory while the table lives: room for exactly the HNID
    // cells' values, taken at once.
    std::size_t bytes = row.values.size();
    for (const PropertyValue& value : values)
      if (auto column = ColumnOf(value.tag()); column && slots[*column] != kNoSlot)
        bytes += value.bytes().size();
    row.values.reserve(bytes);
    for (const PropertyValue& value : values)
      if (auto column = ColumnOf(value.tag())) SetCell(row, *column, value.bytes());
    if (auto column = ColumnOf(kTagLtpRowId)) {
      std::array<std::byte, 4> id;
      ByteWriter(id).U32(0, row.id);
      SetCell(row, *column, id);
    }
  }

  void Reindex() {
    positions.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) positions[rows[i].id] = i;
  }

  // Appends the bytes of one row to matrix; values of HNID cells go to the heap
  // or, when too large for it, to subnodes.
  void EncodeRow(const Row& row, HeapBuilder& heap, NodeContent& content,
                 std::uint32_t& subnode_count, std::vector<std::byte>& matrix) const {
    const std::size_t start = matrix.size();
    matrix.insert(matrix.end(), row.bytes.begin(), row.bytes.end());
    const std::span<std::byte> bytes = std::span(matrix).subspan(start, row.bytes.size());
    ByteWriter(bytes).U32(0, row.id);
    for (std::size_t i = 0; i < columns.size(); ++i) {
      std::size_t slot = slots[i];
      if (slot == kNoSlot || !CellExists(bytes, group_ends[kEnd1Byte], columns[i].bit)) continue;
      std::size_t begin = slot == 0 ? 0 : row.ends[slot - 1];
      std::span<const std::byte> value = std::span(row.values).subspan(begin, row.ends[slot] - begin);
      ByteWriter cell(bytes.subspan(columns[i].offset, columns[i].size));
      if (value.empty()) {
        cell.U32(0, 0);  // HNID 0: an empty value, as Outlook writes it
      } else if (value.size() <= kMaxHeapItemSize) {
        cell.U32(0, heap.Allocate(value));
      } else {
        std::uint32_t nid = (++subnode_count << 5) | kSubnodeNidType;
        content.subnodes.push_back({nid, NodeContent{CutIntoBlocks(value, format), nullptr, {}}});
        cell.U32(0, nid);
      }
    }
  }

  // TCROWID records sorted by row id.
  std::vector<std::byte> RowIndexRecords() const {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // row id, row
    for (const Row& row : rows) index.emplace_back(row.id, static_cast<std::uint32_t>(index.size()));
    std::sort(index.begin(), index.end());
    std::vector<std::byte> records;
    records.reserve(index.size() * (4 + RowIndexEntrySize(format)));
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
  std::vector<std::pair<std::uint32_t, std::size_t>> column_of;  // (tag, column) by tag
  std::vector<std::size_t> slots;  // per column: its place among the HNID cells, or kNoSlot
  std::size_t slot_count = 0;
  std::vector<Row> rows;
  std::unordered_map<std::uint32_t, std::size_t> positions;  // row id -> index in rows
};

TableContextBuilder::TableContextBuilder(FileFormat format, std::vector<ColumnDescriptor> columns)
    : impl_(std::make_unique<Impl>()) {
  impl_->format = format;
  impl_->SetUp(std::move(columns));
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
  Impl::Row row = impl_->NewRow(row_id);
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

  // A small table is laid out as Outlook does: row index items, then the row
  // matrix, then the values. A table whose rows go to a subnode puts the
  // growing row index last instead, so appending a row keeps every earlier
  // value at its HID and every earlier row matrix block unchanged.
  std::size_t matrix_size = impl.rows.size() * impl.group_ends[kEndRow];
  bool matrix_in_heap = matrix_size <= kMaxHeapItemSize;
  if (matrix_in_heap) {
    row_index.ReserveItems(heap);
    if (matrix_size > 0) info.rows = heap.Allocate(std::vector<std::byte>(matrix_size));
  } else {
    info.rows = (++subnode_count << 5) | kSubnodeNidType;  // the first subnode, always
  }
  std::vector<std::byte> matrix;
  matrix.reserve(matrix_size);
  for (const Impl::Row& row : impl.rows) impl.EncodeRow(row, heap, content, subnode_count, matrix);
  if (matrix_in_heap) {
    if (!matrix.empty()) heap.Overwrite(info.rows, matrix);
  } else {
    row_index.ReserveItems(heap);
    content.subnodes.push_back({info.rows, impl.MatrixContent(matrix)});
  }
  row_index.Fill(heap, impl.RowIndexRecords());
  heap.Overwrite(info_hid, EncodeTableInfo(info));
  content.blocks = heap.Finish();
  return content;
}

}  // namespace pst::ltp
