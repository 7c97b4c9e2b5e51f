#pragma once

// Where each cell of a table's row goes (layout in tc_format.h): in place in
// the row's bytes, or, for a cell that holds an HNID, in a numbered value slot
// beside the row; and which column a tag names.
//
// Invariant: column_of_ holds each column once, sorted by tag, and slots_
// numbers the HNID cells 0, 1, ..., slot_count() - 1 in column order.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/ltp/tc_format.h"

namespace pst::ltp {

class RowLayout {
 public:
  static constexpr std::size_t kNoSlot = SIZE_MAX;

  explicit RowLayout(std::vector<ColumnDescriptor> columns);

  const std::vector<ColumnDescriptor>& columns() const { return columns_; }
  const std::array<std::uint16_t, 4>& group_ends() const { return group_ends_; }
  std::size_t row_size() const { return group_ends_[kEndRow]; }
  std::size_t bitmap_at() const { return group_ends_[kEnd1Byte]; }
  std::size_t slot_count() const { return slot_count_; }
  // The column's place among the HNID cells, or kNoSlot when it holds its value.
  std::size_t slot(std::size_t column) const { return slots_[column]; }

  // The column for `tag`, if the table has one. Inline: looked up for every cell.
  std::optional<std::size_t> ColumnOf(std::uint32_t tag) const {
    auto at =
        std::lower_bound(column_of_.begin(), column_of_.end(), std::pair{tag, std::size_t{0}});
    if (at == column_of_.end() || at->first != tag) return std::nullopt;
    return at->second;
  }

 private:
  std::vector<ColumnDescriptor> columns_;
  std::array<std::uint16_t, 4> group_ends_{};
  std::vector<std::pair<std::uint32_t, std::size_t>> column_of_;  // (tag, column) by tag
  std::vector<std::size_t> slots_;                                // per column
  std::size_t slot_count_ = 0;
};

}  // namespace pst::ltp
