#pragma once

// Builds a message object ([MS-PST] 2.4.5) for writing: its property context
// with the recipient table, attachment table and attachment objects as
// subnodes, attached messages nested inside their attachments.

#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"

namespace pst::messaging {

struct BuiltMessage {
  ltp::NodeContent content;
  std::vector<ltp::PropertyValue> properties;  // the message's own that fill its table row
  std::uint32_t code_page = 0;                 // of its 8-bit strings
  bool lost_characters = false;  // a string converted to 8-bit text had a character become '?'
  std::uint32_t properties_left_out = 0;  // values that did not fit their type
};

// Named properties are remapped through `names` (adding the names it lacks);
// a named id without a name means nothing in another file and is left out,
// and so is a value whose bytes do not fit its type (counted).
// PidTagMessageSize is set to what the message holds. Strings keep their type,
// but for table columns of the other type (see StringConversion). `row_columns`
// are the columns of the table the message's row goes to.
BuiltMessage BuildMessage(MessageContent message, const MessageEdits& edits, NameIdMap& names,
                          ltp::FileFormat format, std::uint32_t store_code_page,
                          std::span<const ltp::ColumnDescriptor> row_columns);

// What a message copied into a folder is built for, known before it is read:
// a reading thread builds it then, taking that work off the copying one.
struct BuildTarget {
  ltp::FileFormat format;
  std::uint32_t code_page;                         // of the target store
  std::vector<ltp::ColumnDescriptor> row_columns;  // of the folder's table
};

// Builds `message` without edits for `target`, whose named ids `names` holds
// (a copy of the target's map, taken before). Returns nullopt, with `message`
// untouched, when it names a property `names` lacks: the target adds the name
// when it builds the message itself.
std::optional<BuiltMessage> BuildAhead(MessageContent& message, const BuildTarget& target,
                                       const NameIdMap& names);

// Whether `edits` leave a message built without them as it is.
bool KeepsBuilt(const MessageEdits& edits, const BuiltMessage& built);

// A message read for a copy: built for its target, or as read when it could
// not be built ahead.
using MessageToWrite = std::variant<MessageContent, BuiltMessage>;

}  // namespace pst::messaging
