#pragma once

// A table context's rows as builders hold them until they encode them (layout
// in tc_format.h): each row's bytes with its in-place cells and existence
// bitmap set (HNID cells stay 0 until encoded), and the values of its HNID
// cells. All rows share a few buffers, so a row costs no allocation of its
// own and a table of 100,000 rows takes tens of MB rather than hundreds.
//
// Invariant: per row, ids_ holds one id, bytes_ row_size() bytes and
// value_ends_ one end per HNID slot; the ends never fall, the last is
// values_.size(), and values_ stays under 4 GB so that they fit 32 bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "pst/ltp/heap_builder.h"
#include "pst/ltp/ltp.h"
#include "pst/ltp/row_layout.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {

// Subnodes for values too large for the heap, numbered from `next` with NIDs
// of type kSubnodeNidType.
struct LargeValues {
  std::vector<SubnodeContent> subnodes;
  std::uint32_t next = 1;

  // Returns the new subnode's NID.
  std::uint32_t Add(std::span<const std::byte> value, FileFormat format);
};

class TableRows {
 public:
  TableRows(FileFormat format, std::vector<ColumnDescriptor> columns);
  // Every row of a stored table, with its columns.
  static TableRows Load(const TableContext& table, FileFormat format);

  FileFormat format() const { return format_; }
  const std::vector<ColumnDescriptor>& columns() const { return layout_.columns(); }
  const std::array<std::uint16_t, 4>& group_ends() const { return layout_.group_ends(); }
  std::size_t row_size() const { return layout_.row_size(); }
  std::size_t size() const { return ids_.size(); }
  std::uint32_t id(std::size_t row) const { return ids_[row]; }
  std::span<const std::uint32_t> ids() const { return ids_; }

  // Adds a row at the end. Cells whose tag is not a column are dropped; the
  // row id cell is set from `id`.
  void Add(std::uint32_t id, std::span<const PropertyValue> cells);
  // Sets the given cells of a row, keeping the others.
  void Set(std::size_t row, std::span<const PropertyValue> cells);
  void Remove(std::size_t row);
  // Adds every row of `other`, which has the same columns.
  void AddAll(const TableRows& other);

  // Appends the row's bytes to `matrix`; the values of its HNID cells go to
  // the heap, or to subnodes in `large` when too large for it.
  void Encode(std::size_t row, HeapBuilder& heap, LargeValues& large,
              std::vector<std::byte>& matrix) const;

 private:
  static constexpr std::size_t kFirstRows = 8;
  static constexpr std::size_t kTypicalValueSize = 32;  // a name, an address

  void Reserve(std::size_t rows);
  std::span<std::byte> RowBytes(std::size_t row);
  // Where the value of a row's HNID slot starts in values_.
  std::size_t ValueBegin(std::size_t row, std::size_t slot) const;
  void SetCell(std::size_t row, std::size_t column, std::span<const std::byte> value);
  void SetValue(std::size_t row, std::size_t slot, std::span<const std::byte> value);

  FileFormat format_;
  RowLayout layout_;
  std::vector<std::uint32_t> ids_;
  std::vector<std::byte> bytes_;           // row_size() bytes per row
  std::vector<std::byte> values_;          // the HNID cells' values, row by row
  std::vector<std::uint32_t> value_ends_;  // per row and slot: where its value ends in values_
};

// A row matrix subnode: whole rows in each block.
NodeContent MatrixContent(std::span<const std::byte> matrix, std::size_t row_size,
                          FileFormat format);

// The whole table: the row matrix in the heap when it fits, else in the first
// subnode, with the row index after the values so that rows added later keep
// every earlier block (see TableAppender).
NodeContent EncodeTable(const TableRows& rows);

}  // namespace pst::ltp
