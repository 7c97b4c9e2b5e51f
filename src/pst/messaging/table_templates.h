#pragma once

// The columns of the tables a store holds: hierarchy ([MS-PST] 2.4.4.4.1),
// contents (2.4.4.5.1), associated contents (2.4.4.6.1), search contents
// (2.4.8.6.2.1), recipient (2.4.5.3.1), attachment (2.4.6.1.1), and the
// store-wide tables Outlook's own new file holds (receive folders, outgoing
// queue, change history, tombstones), with the columns that file shows.
// String columns take the file format's string type.

#include <cstdint>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/string_conversion.h"

namespace pst::messaging {

enum class TableTemplate {
  kHierarchy,
  kContents,
  kAssociatedContents,
  kSearchContents,
  kRecipient,
  kAttachment,
  kReceiveFolder,
  kOutgoingQueue,
  kChangeHistory,
  kTombstone,
  kTombstoneDate,
};

std::vector<std::uint32_t> TemplateTags(TableTemplate table, ltp::FileFormat format);

std::vector<ltp::ColumnDescriptor> TemplateColumns(TableTemplate table, ltp::FileFormat format);

// The cells of a row: the values whose ids have a column, in the column's type
// (strings converted, so a Unicode message fills an ANSI file's string columns
// and the other way). The second form takes the values over rather than copying them.
std::vector<ltp::PropertyValue> CellsFor(std::span<const ltp::ColumnDescriptor> columns,
                                         std::span<const ltp::PropertyValue> values,
                                         StringConversion& strings);
std::vector<ltp::PropertyValue> CellsFor(std::span<const ltp::ColumnDescriptor> columns,
                                         std::vector<ltp::PropertyValue>&& values,
                                         StringConversion& strings);

}  // namespace pst::messaging
