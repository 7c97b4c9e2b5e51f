/*
 * Holds a table context's rows in flat buffers and encodes them into a node. Each row's fixed
 * bytes live in bytes_, while the values of its HNID cells lie back to back in values_, with
 * value_ends_ giving each slot's end. Add, Set and Remove edit these arrays, and ValueBegin reads
 * the previous end. EncodeTable reserves the table info, places the row index and row matrix in
 * the heap or a subnode, and calls Encode per row. Encode copies the row into the matrix, writes
 * its id and stores each HNID value in the heap or as a LargeValues subnode.
 */
#include "pst/ltp/table_rows.h"

#include <algorithm>
#include <limits>

#include "pst/byte_writer.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/pc_format.h"

namespace pst::ltp {
namespace {

// TCROWID records sorted by row id.
std::vector<std::byte> RowIndexRecords(const TableRows& rows) {
  std::vector<std::byte> records;
  records.reserve(rows.size() * (kRowIdKeySize + RowIndexEntrySize(rows.format())));
  const std::span<const std::uint32_t> ids = rows.ids();
  // Rows mostly come in row id order: then the records are in row order.
  if (std::is_sorted(ids.begin(), ids.end())) {
    for (std::size_t row = 0; row < ids.size(); ++row)
      AppendRowIndexRecord(records, ids[row], static_cast<std::uint32_t>(row), rows.format());
    return records;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> index;  // row id, row
  index.reserve(rows.size());
  for (std::uint32_t id : ids) index.emplace_back(id, static_cast<std::uint32_t>(index.size()));
  std::sort(index.begin(), index.end());
  for (const auto& [id, row] : index) AppendRowIndexRecord(records, id, row, rows.format());
  return records;
}

}  // namespace

NodeContent MatrixContent(std::span<const std::byte> matrix, std::size_t row_size,
                          FileFormat format) {
  // Blocks hold whole rows: a 1000-byte block limit with 24-byte rows would give 41 rows, 984
  // bytes per block. The last block takes the remainder, and an empty matrix gives no blocks.
  const std::size_t block_size = MaxBlockData(format) / row_size * row_size;
  NodeContent content;
  for (std::size_t at = 0; at < matrix.size(); at += block_size) {
    const std::size_t size = std::min(block_size, matrix.size() - at);
    content.blocks.emplace_back(matrix.begin() + at, matrix.begin() + at + size);
  }
  return content;
}

NodeContent EncodeTable(const TableRows& rows) {
  NodeContent content;
  HeapBuilder heap(rows.format(), HeapClient::kTableContext);
  BthBuilder row_index(heap, kRowIdKeySize, RowIndexEntrySize(rows.format()), rows.size());
  TableInfo info{rows.group_ends(), row_index.header(), 0, rows.columns()};
  // The info item is reserved first and filled at the end, once hnidRows is known.
  const Hid info_hid =
      heap.Reserve(kTableInfoFixedSize + kColumnDescriptorSize * info.columns.size());
  heap.set_user_root(info_hid);

  // A small table is laid out as Outlook does: row index items, then the row
  // matrix, then the values. A table whose rows go to a subnode puts the
  // growing row index last instead, so appending a row keeps every earlier
  // value at its HID and every earlier row matrix block unchanged.
  const std::size_t matrix_size = rows.size() * rows.row_size();
  const bool matrix_in_heap = matrix_size <= kMaxHeapItemSize;
  LargeValues large;
  if (matrix_in_heap) {
    row_index.ReserveItems(heap);
    // An empty table leaves hnidRows 0, which TableContext reads as no rows.
    if (matrix_size > 0) info.rows = heap.Reserve(matrix_size);
  } else {
    // large is fresh, so the matrix takes the first subnode number and the values that Encode
    // moves out follow it.
    info.rows = (large.next++ << 5) | kSubnodeNidType;  // the first subnode, always
  }
  std::vector<std::byte> matrix;
  matrix.reserve(matrix_size);
  for (std::size_t row = 0; row < rows.size(); ++row) rows.Encode(row, heap, large, matrix);
  if (matrix_in_heap) {
    if (!matrix.empty()) heap.Overwrite(info.rows, matrix);
  } else {
    // Reserving the row index only now places its items after every value.
    row_index.ReserveItems(heap);
    content.subnodes.push_back({info.rows, MatrixContent(matrix, rows.row_size(), rows.format())});
  }
  for (SubnodeContent& subnode : large.subnodes) content.subnodes.push_back(std::move(subnode));
  row_index.Fill(heap, RowIndexRecords(rows));
  heap.Overwrite(info_hid, EncodeTableInfo(info));
  content.blocks = heap.Finish();
  return content;
}

std::uint32_t LargeValues::Add(std::span<const std::byte> value, FileFormat format) {
  // The counter goes in the bits above the low five, which hold the NID type; next 2 gives (2 <<
  // 5) | kSubnodeNidType.
  const std::uint32_t nid = (next++ << 5) | kSubnodeNidType;
  SubnodeContent& subnode = subnodes.emplace_back();
  subnode.nid = nid;
  subnode.content.blocks = CutIntoBlocks(value, format);
  return nid;
}

TableRows::TableRows(FileFormat format, std::vector<ColumnDescriptor> columns)
    : format_(format), layout_(std::move(columns)) {}

TableRows TableRows::Load(const TableContext& table, FileFormat format) {
  // TableContext::Row yields only present cells, so absent cells stay absent here; HNID cells
  // arrive as their value bytes.
  TableRows rows(format, table.columns());
  for (std::size_t row = 0; row < table.RowCount(); ++row)
    rows.Add(table.RowId(row), table.Row(row));
  return rows;
}

std::span<std::byte> TableRows::RowBytes(std::size_t row) {
  return std::span(bytes_).subspan(row * row_size(), row_size());
}

std::size_t TableRows::ValueBegin(std::size_t row, std::size_t slot) const {
  // Example: with 3 slots per row, row 2 slot 1 is entry 7 and begins where entry 6 ends.
  const std::size_t at = row * layout_.slot_count() + slot;
  return at == 0 ? 0 : value_ends_[at - 1];
}

void TableRows::Add(std::uint32_t id, std::span<const PropertyValue> cells) {
  if (ids_.size() == ids_.capacity()) Reserve(std::max<std::size_t>(kFirstRows, 2 * ids_.size()));
  ids_.push_back(id);
  bytes_.resize(bytes_.size() + row_size());
  // The new row's slots all end at values_.size(), so they start empty, and its bitmap bytes start
  // clear.
  value_ends_.resize(value_ends_.size() + layout_.slot_count(),
                     static_cast<std::uint32_t>(values_.size()));
  Set(ids_.size() - 1, cells);
}

// Room for the rows' fixed parts at once: most tables a message holds have
// a few rows, and growing four buffers a row at a time cost more than the rows.
void TableRows::Reserve(std::size_t rows) {
  ids_.reserve(rows);
  bytes_.reserve(rows * row_size());
  value_ends_.reserve(rows * layout_.slot_count());
  values_.reserve(rows * layout_.slot_count() * kTypicalValueSize);
}

void TableRows::Set(std::size_t row, std::span<const PropertyValue> cells) {
  for (const PropertyValue& value : cells)
    if (auto column = layout_.ColumnOf(value.tag())) SetCell(row, *column, value.bytes());
  // The id cell is written after the given cells, so the id from ids_ wins over any value passed
  // for that column.
  if (auto column = layout_.ColumnOf(kTagLtpRowId)) {
    std::array<std::byte, 4> id;
    ByteWriter(id).U32(0, ids_[row]);
    SetCell(row, *column, id);
  }
}

void TableRows::SetCell(std::size_t row, std::size_t column, std::span<const std::byte> value) {
  const ColumnDescriptor& descriptor = layout_.columns()[column];
  const std::span<std::byte> bytes = RowBytes(row);
  if (const std::size_t slot = layout_.slot(column); slot != RowLayout::kNoSlot) {
    SetValue(row, slot, value);
  } else {
    std::span<std::byte> cell = bytes.subspan(descriptor.offset, descriptor.size);
    // Zeroing first leaves no stale bytes after a shorter value; a longer value is cut to the cell
    // size.
    std::fill(cell.begin(), cell.end(), std::byte{0});
    std::copy_n(value.begin(), std::min(value.size(), cell.size()), cell.begin());
  }
  // Bits are only ever set here, so Set cannot make a present cell absent, and an empty value
  // still marks its cell present.
  SetCellExists(bytes, layout_.bitmap_at(), descriptor.bit);
}

// Rows are set once and at the end while a table fills: then this appends.
void TableRows::SetValue(std::size_t row, std::size_t slot, std::span<const std::byte> value) {
  const std::size_t at = row * layout_.slot_count() + slot;
  const std::size_t begin = ValueBegin(row, slot);
  const std::size_t old_size = value_ends_[at] - begin;
  // The check comes before any edit, so a throw leaves the row unchanged.
  if (values_.size() - old_size + value.size() > std::numeric_limits<std::uint32_t>::max())
    throw Error(ErrorKind::kLimit, "a table's values outgrow 4 GB");
  const auto first = values_.begin() + static_cast<std::ptrdiff_t>(begin);
  if (value.size() == old_size) {
    std::copy(value.begin(), value.end(), first);
    return;
  }
  values_.erase(first, first + static_cast<std::ptrdiff_t>(old_size));
  values_.insert(values_.begin() + static_cast<std::ptrdiff_t>(begin), value.begin(), value.end());
  // Every end from this slot on moves by the size change; for example, a 5-byte value replaced by
  // 8 bytes adds 3 to each.
  for (std::size_t k = at; k < value_ends_.size(); ++k)
    value_ends_[k] = static_cast<std::uint32_t>(value_ends_[k] - old_size + value.size());
}

void TableRows::Remove(std::size_t row) {
  const std::size_t begin = ValueBegin(row, 0);
  // The next row's first slot begins at this row's last end; for the last row that is
  // values_.size().
  const std::size_t end = ValueBegin(row + 1, 0);
  values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(begin),
                values_.begin() + static_cast<std::ptrdiff_t>(end));
  const std::size_t slots = layout_.slot_count();
  const auto ends = value_ends_.begin() + static_cast<std::ptrdiff_t>(row * slots);
  value_ends_.erase(ends, ends + static_cast<std::ptrdiff_t>(slots));
  // Later ends drop by the number of bytes removed.
  for (std::size_t k = row * slots; k < value_ends_.size(); ++k)
    value_ends_[k] = static_cast<std::uint32_t>(value_ends_[k] - (end - begin));
  const auto bytes = bytes_.begin() + static_cast<std::ptrdiff_t>(row * row_size());
  bytes_.erase(bytes, bytes + static_cast<std::ptrdiff_t>(row_size()));
  ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(row));
}

void TableRows::AddAll(const TableRows& other) {
  if (values_.size() + other.values_.size() > std::numeric_limits<std::uint32_t>::max())
    throw Error(ErrorKind::kLimit, "a table's values outgrow 4 GB");
  // Ends in other count from zero, so each is moved by the values already held here.
  const auto offset = static_cast<std::uint32_t>(values_.size());
  ids_.insert(ids_.end(), other.ids_.begin(), other.ids_.end());
  bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
  values_.insert(values_.end(), other.values_.begin(), other.values_.end());
  for (std::uint32_t end : other.value_ends_) value_ends_.push_back(end + offset);
}

void TableRows::Encode(std::size_t row, HeapBuilder& heap, LargeValues& large,
                       std::vector<std::byte>& matrix) const {
  const std::size_t start = matrix.size();
  // Stored rows keep their HNID cells 0; only the copy in the matrix is patched.
  const auto stored = std::span(bytes_).subspan(row * row_size(), row_size());
  matrix.insert(matrix.end(), stored.begin(), stored.end());
  const std::span<std::byte> bytes = std::span(matrix).subspan(start, row_size());
  ByteWriter(bytes).U32(0, ids_[row]);
  const std::vector<ColumnDescriptor>& columns = layout_.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::size_t slot = layout_.slot(i);
    // In-place cells are already in the copied bytes, and absent HNID cells stay 0.
    if (slot == RowLayout::kNoSlot || !CellExists(bytes, layout_.bitmap_at(), columns[i].bit))
      continue;
    const std::size_t begin = ValueBegin(row, slot);
    const auto value =
        std::span(values_).subspan(begin, value_ends_[row * layout_.slot_count() + slot] - begin);
    ByteWriter cell(bytes.subspan(columns[i].offset, columns[i].size));
    if (value.empty()) {
      cell.U32(0, 0);  // HNID 0: an empty value, as Outlook writes it
    } else if (value.size() <= kMaxHeapItemSize) {
      cell.U32(0, heap.Allocate(value));
    } else {
      cell.U32(0, large.Add(value, format_));
    }
  }
}

}  // namespace pst::ltp
