// TableContextBuilder: keeps a table's rows in memory and writes the whole TC
// (see tc_format.h) on each Build.

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "pst/ltp/table_rows.h"

namespace pst::ltp {

// Keeps a table's rows in a TableRows and rewrites the whole table context through EncodeTable on
// each Build. Impl adds lookup by row id: while ids rise strictly it binary-searches them.
// Otherwise it builds an id-to-row hash map on the first lookup and extends it on each append.
// AddRow, UpdateRow and RemoveRow each find the row first, so a duplicate id is refused. A removal
// shifts later rows, so it recomputes the order and drops the map.
struct TableContextBuilder::Impl {
  Impl(FileFormat format, std::vector<ColumnDescriptor> columns)
      : rows(format, std::move(columns)) {}
  explicit Impl(TableRows loaded) : rows(std::move(loaded)) { Reindex(); }

  // Tables mostly get their rows in row id order; then a binary search finds
  // one, else an index built when first needed.
  std::optional<std::size_t> Find(std::uint32_t row_id) const {
    const std::span<const std::uint32_t> ids = rows.ids();
    if (ordered) {
      auto at = std::lower_bound(ids.begin(), ids.end(), row_id);
      if (at == ids.end() || *at != row_id) return std::nullopt;
      return static_cast<std::size_t>(at - ids.begin());
    }
    if (!positions) {
      positions.emplace();
      for (std::size_t i = 0; i < ids.size(); ++i) positions->emplace(ids[i], i);
    }
    auto at = positions->find(row_id);
    if (at == positions->end()) return std::nullopt;
    return at->second;
  }

  void Added() {
    const std::span<const std::uint32_t> ids = rows.ids();
    // Once an id is not above the one before it, ordered stays false until Reindex; for example,
    // ids 3, 7 and then 5.
    ordered = ordered && (ids.size() < 2 || ids[ids.size() - 2] < ids.back());
    // Without a map nothing is done; the map is built, with this row in it, on the next unordered
    // lookup.
    if (positions) positions->emplace(ids.back(), ids.size() - 1);
  }

  void Reindex() {
    const std::span<const std::uint32_t> ids = rows.ids();
    // greater_equal stops at the first pair that does not strictly rise, so a duplicate id also
    // counts as unordered; zero or one row is ordered.
    ordered = std::adjacent_find(ids.begin(), ids.end(), std::greater_equal<>()) == ids.end();
    positions.reset();
  }

  TableRows rows;
  bool ordered = true;
  mutable std::optional<std::unordered_map<std::uint32_t, std::size_t>> positions;  // row id -> row
};

TableContextBuilder::TableContextBuilder(FileFormat format, std::vector<ColumnDescriptor> columns)
    : impl_(std::make_unique<Impl>(format, std::move(columns))) {}

TableContextBuilder::TableContextBuilder(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

TableContextBuilder TableContextBuilder::Load(const TableContext& table, FileFormat format) {
  return TableContextBuilder(std::make_unique<Impl>(TableRows::Load(table, format)));
}

TableContextBuilder::~TableContextBuilder() = default;
TableContextBuilder::TableContextBuilder(TableContextBuilder&&) noexcept = default;
TableContextBuilder& TableContextBuilder::operator=(TableContextBuilder&&) noexcept = default;

const std::vector<ColumnDescriptor>& TableContextBuilder::columns() const {
  return impl_->rows.columns();
}

std::size_t TableContextBuilder::RowCount() const { return impl_->rows.size(); }

bool TableContextBuilder::HasRow(std::uint32_t row_id) const {
  return impl_->Find(row_id).has_value();
}

bool TableContextBuilder::AddRow(std::uint32_t row_id, std::span<const PropertyValue> cells) {
  if (HasRow(row_id)) return false;
  // The limit is checked against the row count before the new row is added.
  RefuseRowPastLimit(impl_->rows.format(), impl_->rows.size());
  impl_->rows.Add(row_id, cells);
  impl_->Added();
  return true;
}

bool TableContextBuilder::UpdateRow(std::uint32_t row_id, std::span<const PropertyValue> cells) {
  const std::optional<std::size_t> row = impl_->Find(row_id);
  if (!row) return false;
  impl_->rows.Set(*row, cells);
  return true;
}

bool TableContextBuilder::RemoveRow(std::uint32_t row_id) {
  const std::optional<std::size_t> row = impl_->Find(row_id);
  if (!row) return false;
  impl_->rows.Remove(*row);
  // Every later row moved down one place, so a built map would be stale.
  impl_->Reindex();
  return true;
}

NodeContent TableContextBuilder::Build() const { return EncodeTable(impl_->rows); }

}  // namespace pst::ltp
