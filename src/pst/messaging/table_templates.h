#pragma once

// The columns of the tables every store holds an empty template of, and every
// folder and message copies: hierarchy ([MS-PST] 2.4.4.4.1), contents
// (2.4.4.5.1), associated contents (2.4.4.6.1), recipient (2.4.5.3.1) and
// attachment (2.4.6.1.1). String columns take the file format's string type.

#include <cstdint>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::messaging {

enum class TableTemplate { kHierarchy, kContents, kAssociatedContents, kRecipient, kAttachment };

std::vector<std::uint32_t> TemplateTags(TableTemplate table, ltp::FileFormat format);

std::vector<ltp::ColumnDescriptor> TemplateColumns(TableTemplate table, ltp::FileFormat format);

// A value converted to a string column's type (kString8 text as code page 1252),
// so a Unicode message fills an ANSI file's string columns and the other way.
ltp::PropertyValue ToColumnType(const ltp::PropertyValue& value, std::uint32_t column_tag);

// The cells of a row: the values whose ids have a column, in the column's type.
std::vector<ltp::PropertyValue> CellsFor(std::span<const ltp::ColumnDescriptor> columns,
                                         std::span<const ltp::PropertyValue> values);

}  // namespace pst::messaging
