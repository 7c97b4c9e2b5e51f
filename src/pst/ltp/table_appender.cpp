// TableAppender: adds rows at the end of a stored TC (see tc_format.h) and
// builds only what they change.
//
// The layout it resumes, which EncodeTable makes too: the row matrix in a
// subnode, the BTHHEADER of the row index in heap block 0, and the row
// index's last leaf (unless full) and every index item above the leaves
// allocated after everything else, so each is among the last items of its
// block. Rows added at the end then change the last row matrix block, the
// heap's last blocks (the new values, the new full leaves, and the last leaf
// and index items written again), block 0 and the fill level bitmap over the
// last blocks. Everything else is kept as stored.

#include <algorithm>
#include <optional>

#include "pst/ltp/bth.h"
#include "pst/ltp/bth_builder.h"
#include "pst/ltp/heap_builder.h"
#include "pst/ltp/heap_node.h"
#include "pst/ltp/le_bytes.h"
#include "pst/ltp/table_rows.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {
namespace {

// What a stored table keeps and where its rows go on: taken from a table in
// the layout above.
struct Tail {
  Hid row_index = 0;             // hidRowIndex
  std::uint32_t matrix_nid = 0;  // hnidRows
  std::optional<HeapBuilder> heap;
  // Index records (first key, HID) of the row index's full leaves.
  std::vector<std::byte> full_leaves;
  // TCROWID records after the full leaves: the stored last leaf's, then new ones.
  std::vector<std::byte> open_records;
  std::uint32_t last_id = 0;
  std::size_t kept_matrix_blocks = 0;
  std::vector<std::byte> matrix;  // the rows after the kept blocks
  std::uint32_t next_subnode = 1;
  std::vector<std::uint32_t> other_subnodes;  // stored subnodes but the row matrix
};

std::size_t LeafBytes(FileFormat format) {
  const std::size_t record = kRowIdKeySize + RowIndexEntrySize(format);
  return kMaxHeapItemSize / record * record;
}

// The stored row matrix's last block, unless full, is taken in to grow.
// False when its size does not fit the rows.
bool ResumeMatrix(const NodeSource& matrix, std::size_t rows, std::size_t row_size, Tail& tail) {
  const std::size_t blocks = matrix.BlockCount();
  const std::size_t rows_per_block = MaxBlockData(matrix.format()) / row_size;
  if (blocks == 0 || rows <= (blocks - 1) * rows_per_block) return false;
  const std::size_t last_rows = rows - (blocks - 1) * rows_per_block;
  std::vector<std::byte> last = matrix.ReadBlock(blocks - 1);
  if (last.size() != last_rows * row_size) return false;
  tail.kept_matrix_blocks = blocks;
  if (last_rows < rows_per_block) {
    tail.kept_matrix_blocks = blocks - 1;
    tail.matrix = std::move(last);
  }
  return true;
}

// The row index's full leaves stay; its last leaf, unless full, and the
// index items are released from the heap to be written again. False when
// they do not lie where the layout puts them.
bool ResumeRowIndex(const HeapNode& stored, FileFormat format, Tail& tail) {
  if (HidBlock(tail.row_index) != 0) return false;
  const Bth index(stored, tail.row_index);
  if (index.key_size() != kRowIdKeySize || index.entry_size() != RowIndexEntrySize(format))
    return false;
  Bth::Shape shape = index.ReadShape();
  if (shape.leaves.empty()) return false;
  const std::span<const std::byte> last_leaf = stored.Item(shape.leaves.back().second);
  const std::size_t record = kRowIdKeySize + RowIndexEntrySize(format);
  if (last_leaf.empty() || last_leaf.size() % record != 0) return false;
  tail.last_id = stored.Reader(last_leaf, "TCROWID").U32(last_leaf.size() - record);
  std::vector<Hid> released = std::move(shape.index_items);
  if (last_leaf.size() < LeafBytes(format)) {
    tail.open_records.assign(last_leaf.begin(), last_leaf.end());
    released.push_back(shape.leaves.back().second);
    shape.leaves.pop_back();
  }
  std::size_t first_taken = stored.block_count();
  for (Hid hid : released) first_taken = std::min<std::size_t>(first_taken, HidBlock(hid));
  tail.heap.emplace(HeapBuilder::Resume(stored, first_taken));
  // Highest first, so each is the last of its block when released.
  std::sort(released.begin(), released.end(), std::greater<>());
  for (Hid hid : released)
    if (!tail.heap->ReleaseLast(hid)) return false;
  for (const auto& [key, hid] : shape.leaves) {
    AppendU32(tail.full_leaves, static_cast<std::uint32_t>(key));
    AppendU32(tail.full_leaves, hid);
  }
  return true;
}

// nullopt when the stored table is not laid out for appending.
std::optional<Tail> ResumeTail(const NodeSource& stored, std::size_t rows) {
  const HeapNode heap(stored);
  const TableInfo info = DecodeTableInfo(heap.Item(heap.user_root()), stored.nid());
  if (info.rows == 0 || IsHid(info.rows)) return std::nullopt;
  Tail tail{info.row_index, info.rows};
  try {
    if (!ResumeMatrix(*heap.OpenSubnode(info.rows), rows, info.group_ends[kEndRow], tail) ||
        !ResumeRowIndex(heap, stored.format(), tail))
      return std::nullopt;
  } catch (const Error& error) {
    // A row index the reader does not need whole (keys out of order, an item
    // reached twice): built whole, from the rows the reader can read.
    if (error.kind() != ErrorKind::kCorrupt) throw;
    return std::nullopt;
  }
  for (std::uint32_t nid : stored.SubnodeNids()) {
    if ((nid & kNidTypeMask) == kSubnodeNidType)
      tail.next_subnode = std::max(tail.next_subnode, (nid >> 5) + 1);
    if (nid != info.rows) tail.other_subnodes.push_back(nid);
  }
  return tail;
}

}  // namespace

struct TableAppender::Impl {
  explicit Impl(const NodeSource& node)
      : stored(node),
        table(node),
        added(node.format(), table.columns()),
        tail(ResumeTail(node, table.RowCount())) {}

  // Whether a row with this id is stored or added; ids above every earlier
  // one are new without a look.
  bool Has(std::uint32_t row_id) const {
    const bool above_stored = tail && row_id > tail->last_id;
    const bool above_added = added.size() == 0 || row_id > largest_added;
    return (!above_stored && table.FindRow(row_id)) ||
           (!above_added && std::ranges::find(added.ids(), row_id) != added.ids().end());
  }

  // The rows added go after the stored ones: their values into the heap's
  // last blocks, their records after the full leaves, whose new full ones
  // stay; the last leaf and the index above are written again.
  NodeContent BuildTail() {
    Tail& t = *tail;
    HeapBuilder& heap = *t.heap;
    const FileFormat format = stored.format();
    const std::size_t stored_rows = table.RowCount();
    LargeValues large{{}, t.next_subnode};
    for (std::size_t row = 0; row < added.size(); ++row) {
      added.Encode(row, heap, large, t.matrix);
      AppendRowIndexRecord(t.open_records, added.id(row),
                           static_cast<std::uint32_t>(stored_rows + row), format);
    }
    const std::size_t leaf_bytes = LeafBytes(format);
    // The last leaf, unless full, comes last: the next append releases it.
    std::vector<std::byte> leaves = std::move(t.full_leaves);
    for (std::size_t at = 0; at < t.open_records.size(); at += leaf_bytes) {
      const auto leaf =
          std::span(t.open_records).subspan(at, std::min(leaf_bytes, t.open_records.size() - at));
      leaves.insert(leaves.end(), leaf.begin(), leaf.begin() + kRowIdKeySize);
      AppendU32(leaves, heap.Allocate(leaf));
    }
    const auto [root, levels] = AllocateIndexLevels(heap, kRowIdKeySize, std::move(leaves));
    heap.Overwrite(t.row_index,
                   EncodeBthHeader(kRowIdKeySize, RowIndexEntrySize(format), levels, root));
    NodeContent content;
    heap.Finish(content);
    SubnodeContent& matrix = content.subnodes.emplace_back();
    matrix.nid = t.matrix_nid;
    matrix.content = MatrixContent(t.matrix, added.row_size(), format);
    if (t.kept_matrix_blocks > 0)
      matrix.content.kept_blocks.push_back({0, 0, t.kept_matrix_blocks});
    for (SubnodeContent& subnode : large.subnodes) content.subnodes.push_back(std::move(subnode));
    content.kept_subnodes = std::move(t.other_subnodes);
    return content;
  }

  NodeContent BuildWhole() const {
    TableRows rows = TableRows::Load(table, stored.format());
    rows.AddAll(added);
    return EncodeTable(rows);
  }

  const NodeSource& stored;
  TableContext table;  // the stored rows
  TableRows added;
  std::optional<Tail> tail;
  std::uint32_t largest_added = 0;
  bool in_order = true;  // each added id above every earlier one
};

TableAppender::TableAppender(const NodeSource& stored) : impl_(std::make_unique<Impl>(stored)) {}
TableAppender::~TableAppender() = default;

const std::vector<ColumnDescriptor>& TableAppender::columns() const {
  return impl_->added.columns();
}

std::size_t TableAppender::RowCount() const {
  return impl_->table.RowCount() + impl_->added.size();
}

bool TableAppender::AddRow(std::uint32_t row_id, std::span<const PropertyValue> cells) {
  Impl& impl = *impl_;
  if (impl.Has(row_id)) return false;
  RefuseRowPastLimit(impl.stored.format(), RowCount());
  const std::uint32_t last = impl.added.size() ? impl.largest_added
                             : impl.tail       ? impl.tail->last_id
                                               : 0;
  impl.in_order = impl.in_order && row_id > last;
  impl.largest_added = std::max(impl.largest_added, row_id);
  impl.added.Add(row_id, cells);
  return true;
}

NodeContent TableAppender::Build() {
  return impl_->tail && impl_->in_order ? impl_->BuildTail() : impl_->BuildWhole();
}

}  // namespace pst::ltp
