// LayOutColumns: places table columns in a row the way Outlook does.

#include <algorithm>

#include "pst/ltp/tc_format.h"

namespace pst::ltp {
namespace {

constexpr std::uint8_t kHnidCellSize = 4;

std::uint8_t CellSize(std::uint32_t tag) {
  std::size_t fixed = FixedSize(TagType(tag));
  return fixed != 0 && fixed <= 8 ? static_cast<std::uint8_t>(fixed) : kHnidCellSize;
}

}  // namespace

std::vector<ColumnDescriptor> LayOutColumns(std::span<const std::uint32_t> tags) {
  std::vector<std::uint32_t> others;
  others.reserve(tags.size());
  for (std::uint32_t tag : tags)
    if (tag != kTagLtpRowId && tag != kTagLtpRowVer &&
        std::find(others.begin(), others.end(), tag) == others.end())
      others.push_back(tag);
  constexpr std::size_t kMaxColumns = 255;  // cCols is one byte
  if (others.size() + 2 > kMaxColumns)
    throw Error(ErrorKind::kLimit, "a table context holds at most 255 columns");
  // Row id and version first, then the other cells from the largest down, so
  // every cell sits at an offset that is a multiple of its size.
  std::stable_sort(others.begin(), others.end(),
                   [](std::uint32_t a, std::uint32_t b) { return CellSize(a) > CellSize(b); });
  std::vector<ColumnDescriptor> columns;
  columns.reserve(others.size() + 2);
  columns.push_back({kTagLtpRowId, 0, 4, 0});
  columns.push_back({kTagLtpRowVer, 4, 4, 1});
  std::uint16_t offset = 8;
  for (std::uint32_t tag : others) {
    std::uint8_t size = CellSize(tag);
    columns.push_back({tag, offset, size, static_cast<std::uint8_t>(columns.size())});
    offset = static_cast<std::uint16_t>(offset + size);
  }
  std::sort(columns.begin(), columns.end(),
            [](const ColumnDescriptor& a, const ColumnDescriptor& b) { return a.tag < b.tag; });
  return columns;
}

}  // namespace pst::ltp
