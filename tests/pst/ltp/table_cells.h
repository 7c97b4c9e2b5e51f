#pragma once

// Table rows with every kind of cell, for the table context tests: row n has
// the id 0x200000 + n and a subject of n % 4000 characters, so rows from 1791
// on hold a value too large for the heap.

#include <cstdint>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::ltp::testing_tables {

constexpr std::uint32_t kSubject = MakeTag(0x0037, PropType::kString);
constexpr std::uint32_t kSize = MakeTag(0x0E08, PropType::kInt32);
constexpr std::uint32_t kDelivery = MakeTag(0x0E06, PropType::kTime);
constexpr std::uint32_t kImportance = MakeTag(0x0017, PropType::kInt16);
constexpr std::uint32_t kRead = MakeTag(0x0E69, PropType::kBoolean);
constexpr std::uint32_t kSearchKey = MakeTag(0x300B, PropType::kBinary);
constexpr std::uint32_t kGuid = MakeTag(0x0FF9, PropType::kGuid);
constexpr std::uint32_t kKeywords = MakeTag(0x3000, PropType::kMultipleString);
constexpr std::uint32_t kAnsiName = MakeTag(0x3001, PropType::kString8);
constexpr std::uint32_t kAmount = MakeTag(0x3002, PropType::kCurrency);
constexpr std::uint32_t kRatio = MakeTag(0x3003, PropType::kDouble);
constexpr std::uint32_t kTags[] = {kSubject, kSize,     kDelivery, kImportance, kRead, kSearchKey,
                                   kGuid,    kKeywords, kAnsiName, kAmount,     kRatio};

constexpr std::uint32_t RowId(std::uint32_t n) { return 0x200000 + n; }

// Row n's cells; every fifth row leaves its kRatio cell empty.
std::vector<PropertyValue> RowCells(std::uint32_t n);

// A table of rows 1 to `rows`.
NodeContent BuildTable(FileFormat format, std::uint32_t rows);

// Checks that `row` of the table holds row n's id and cells.
void ExpectRow(const TableContext& table, std::size_t row, std::uint32_t n);

}  // namespace pst::ltp::testing_tables
