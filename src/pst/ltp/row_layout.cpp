/*
 * Builds a table row layout from its columns: a tag-sorted column lookup, and a value slot number
 * for each column whose cell holds an HNID.
 */
#include "pst/ltp/row_layout.h"

#include <algorithm>

namespace pst::ltp {

RowLayout::RowLayout(std::vector<ColumnDescriptor> columns)
    : columns_(std::move(columns)), group_ends_(GroupEnds(columns_)) {
  slots_.reserve(columns_.size());
  column_of_.reserve(columns_.size());
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    column_of_.emplace_back(columns_[i].tag, i);
    slots_.push_back(CellHoldsHnid(columns_[i]) ? slot_count_++ : kNoSlot);
  }
  std::sort(column_of_.begin(), column_of_.end());
}

}  // namespace pst::ltp
