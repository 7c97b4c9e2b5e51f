#pragma once

// A message object, [MS-PST] 2.4.5: a property context node whose subnodes hold
// the recipient table (NID 0x692), the attachment table (NID 0x671) and one
// property context per attachment (NID type attachment). An attached message
// is a subnode of its attachment, named by PidTagAttachDataObject.

#include <memory>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"

namespace pst::messaging {

constexpr Nid kRecipientTableSubnode = 0x692;
constexpr Nid kAttachmentTableSubnode = 0x671;
// Values larger than this never fill a table row.
constexpr std::size_t kLargestRowValue = 4096;

// 8-bit strings are read in the message's code page, else the store's.
MessageInfo ReadMessageInfo(const ltp::PropertyContext& message, Nid nid,
                            std::uint32_t store_code_page);

// Reads all of a message, attached messages to any depth (a damaged file's
// attachment loop ends in kCorrupt). `properties` is the message node's own.
// The content's code page is the store's, an attached message's its parent's.
// With as_stored, binary and string values held in their own subnodes and
// larger than any row's come as their data trees (Property::stored), unread,
// for a copy into a file that takes their blocks as stored.
MessageContent ReadMessageContent(const ltp::NodeSource& node,
                                  const ltp::PropertyContext& properties, const NameIdMap& names,
                                  std::uint32_t store_code_page, bool as_stored = false);

// A subject as shown: without the prefix marker Outlook may store before it
// (U+0001 and a character giving the prefix length).
std::u16string DisplayedSubject(std::u16string subject);

}  // namespace pst::messaging
