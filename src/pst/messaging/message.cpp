/*
 * Reads a message node into two forms: a summary of displayed fields, and full content with every
 * property, the recipient table, and the attachment table with each attachment's properties and
 * data. An attachment holding a message is read by calling back into ReadContent with a depth one
 * higher, so ReadContent and ReadAttachment recurse until a non-message attachment or the depth
 * limit. Text of attachments is read in the enclosing message's own code page. With as_stored,
 * large binary and string values and attached objects held in subnodes of a database node stay
 * unread as shared data trees instead of bytes.
 */
#include "pst/messaging/message.h"

#include "pst/messaging/message_code_page.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {
namespace {

// With the top message at depth 0, messages nest down to depth 32; an embedded message inside one
// at depth 32 makes ReadAttachment throw.
constexpr int kMaxEmbeddingDepth = 32;

// Values of these types held in their own subnode may come as stored.
bool MayComeAsStored(std::uint32_t tag) {
  const ltp::PropType type = ltp::TagType(tag);
  return type == ltp::PropType::kBinary || type == ltp::PropType::kString ||
         type == ltp::PropType::kString8;
}

std::optional<std::u16string> GetString(const ltp::PropertyContext& context, std::uint16_t id,
                                        std::uint32_t code_page) {
  auto value = context.Get(id);
  // A value of any other type counts as absent, so callers fall back through value_or.
  if (!value ||
      (value->type() != ltp::PropType::kString && value->type() != ltp::PropType::kString8))
    return std::nullopt;
  return value->AsString(code_page);
}

std::optional<std::int64_t> GetTime(const ltp::PropertyContext& context, std::uint16_t id) {
  auto value = context.Get(id);
  if (!value || value->type() != ltp::PropType::kTime) return std::nullopt;
  return value->AsTime();
}

std::uint32_t GetUnsigned(const ltp::PropertyContext& context, std::uint16_t id) {
  auto value = context.Get(id);
  // Missing or non-Int32 values give 0; for example, a message with no size reads as size 0.
  if (!value || value->type() != ltp::PropType::kInt32) return 0;
  return static_cast<std::uint32_t>(value->AsInt32());
}

std::u16string SenderSmtpAddress(const ltp::PropertyContext& context, std::uint32_t code_page) {
  // A stored SMTP address wins; otherwise the email address is used only when the address type is
  // exactly "SMTP", so a lower-case "smtp" or any other type gives an empty string.
  if (auto smtp = GetString(context, id::kSenderSmtpAddress, code_page)) return *smtp;
  if (GetString(context, id::kSenderAddressType, code_page).value_or(u"") == u"SMTP")
    return GetString(context, id::kSenderEmailAddress, code_page).value_or(u"");
  return {};
}

Property ToProperty(ltp::PropertyValue value, const NameIdMap& names) {
  // The name is found by id before the value's bytes are moved out.
  Property property{value.tag(), {}, names.Find(value.id())};
  property.value = std::move(value).TakeBytes();
  return property;
}

std::vector<Property> ToProperties(std::vector<ltp::PropertyValue> values, const NameIdMap& names) {
  std::vector<Property> properties;
  properties.reserve(values.size());
  for (auto& value : values) properties.push_back(ToProperty(std::move(value), names));
  return properties;
}

// The data tree of a subnode of a node read from a file, when as_stored and
// it holds more than any table row: copied as stored, unread (see
// Property::stored). Else null, the data to be read.
std::shared_ptr<const ndb::DataTree> ReadAsStored(const ltp::NodeSource& node, Nid subnode,
                                                  bool as_stored) {
  // Only a node read from a database file can hand over subnode data; any other node source, or
  // as_stored false, means the data is read.
  const auto* database_node = as_stored ? dynamic_cast<const DatabaseNode*>(&node) : nullptr;
  if (!database_node) return nullptr;
  auto data = database_node->SubnodeData(subnode);
  if (data.size() <= kLargestRowValue) return nullptr;
  return std::make_shared<const ndb::DataTree>(std::move(data));
}

// Every property of a node; with as_stored, binary and string values held in
// their own subnodes may come as stored (ReadAsStored).
std::vector<Property> ReadProperties(const ltp::NodeSource& node,
                                     const ltp::PropertyContext& context, const NameIdMap& names,
                                     bool as_stored) {
  // Without as_stored every value is read in one pass.
  if (!as_stored) return ToProperties(context.ReadAll(), names);
  std::vector<Property> properties;
  for (const std::uint32_t tag : context.Tags()) {
    const std::uint16_t id = ltp::TagId(tag);
    // Only binary and string values in a subnode are tried; every other value falls through to
    // Get.
    if (const auto subnode = MayComeAsStored(tag) ? context.ValueSubnode(id) : std::nullopt) {
      if (auto stored = ReadAsStored(node, *subnode, as_stored)) {
        properties.push_back({tag, {}, names.Find(id), std::move(stored)});
        continue;
      }
    }
    properties.push_back(ToProperty(*context.Get(id), names));
  }
  return properties;
}

// Declared ahead because ReadAttachment and ReadContent call each other for embedded messages.
MessageContent ReadContent(const ltp::NodeSource& node, const ltp::PropertyContext& properties,
                           const NameIdMap& names, std::uint32_t code_page, int depth,
                           bool as_stored);

std::vector<std::byte> ReadObjectBytes(std::unique_ptr<ltp::NodeSource> object) {
  auto stream = ltp::OpenNodeStream(std::move(object));
  std::vector<std::byte> bytes(stream->size());
  // Reads in a loop because Read may return fewer bytes than asked; a zero return before the size
  // is reached is thrown as corruption.
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t got = stream->Read(std::span(bytes).subspan(at));
    if (got == 0) throw Error(ErrorKind::kCorrupt, "attached object shorter than its size");
    at += got;
  }
  return bytes;
}

AttachmentContent ReadAttachment(const ltp::NodeSource& node, const NameIdMap& names,
                                 std::uint32_t code_page, int depth, bool as_stored) {
  ltp::PropertyContext context(node);
  AttachmentContent attachment;
  attachment.properties = ReadProperties(node, context, names, as_stored);
  // Found among the values read: binary data shares the object's id, and
  // asking the context for it would read the whole data a second time.
  std::optional<Nid> object_nid;
  for (const Property& property : attachment.properties)
    if (ltp::TagId(property.tag) == id::kAttachDataObject &&
        ltp::TagType(property.tag) == ltp::PropType::kObject)
      object_nid = ltp::PropertyValue(property.tag, property.value).ObjectNid();
  // An attachment with no object property is returned with only its properties.
  if (!object_nid) return attachment;
  auto method = context.Get(id::kAttachMethod);
  // A missing method, or any method other than an embedded message, takes the object as data.
  if (!method || method->AsInt32() != kAttachEmbeddedMessage) {
    // Large data under as_stored is kept as stored; otherwise every byte of the object is read.
    if (auto stored = ReadAsStored(node, *object_nid, as_stored))
      attachment.object_stored = std::move(stored);
    else
      attachment.object_bytes = ReadObjectBytes(node.OpenSubnode(*object_nid));
    return attachment;
  }
  auto object = node.OpenSubnode(*object_nid);
  if (depth >= kMaxEmbeddingDepth)
    throw Error(ErrorKind::kCorrupt, "attached messages nest too deep",
                At{.nid = node.nid(), .structure = "attachment"});
  attachment.embedded = std::make_unique<MessageContent>(
      ReadContent(*object, ltp::PropertyContext(*object), names, code_page, depth + 1, as_stored));
  return attachment;
}

std::vector<Property> ColumnsOf(const ltp::TableContext& table, const NameIdMap& names) {
  std::vector<Property> columns;
  // Columns carry tag and name only; their values stay empty.
  for (const auto& column : table.columns())
    columns.push_back({column.tag, {}, names.Find(ltp::TagId(column.tag))});
  return columns;
}

MessageContent ReadContent(const ltp::NodeSource& node, const ltp::PropertyContext& properties,
                           const NameIdMap& names, std::uint32_t code_page, int depth,
                           bool as_stored) {
  MessageContent content;
  content.code_page = code_page;
  content.properties = ReadProperties(node, properties, names, as_stored);
  // The message's own code page, found among its properties with the store's as fallback, goes to
  // its attachments, while content.code_page keeps the one passed in.
  const std::uint32_t own_code_page = MessageCodePage(content.properties, code_page);
  // A message without a recipient table node gets no recipient columns or rows rather than an
  // error.
  if (auto recipients = node.FindSubnode(kRecipientTableSubnode)) {
    ltp::TableContext table(*recipients);
    content.recipient_columns = ColumnsOf(table, names);
    for (std::size_t row = 0; row < table.RowCount(); ++row)
      content.recipients.push_back(ToProperties(table.Row(row), names));
  }
  if (auto attachments = node.FindSubnode(kAttachmentTableSubnode)) {
    ltp::TableContext table(*attachments);
    content.attachment_columns = ColumnsOf(table, names);
    // Each row's id names the attachment's subnode, opened in turn.
    for (std::size_t row = 0; row < table.RowCount(); ++row) {
      auto attachment = node.OpenSubnode(table.RowId(row));
      content.attachments.push_back(
          ReadAttachment(*attachment, names, own_code_page, depth, as_stored));
    }
  }
  return content;
}

}  // namespace

std::u16string DisplayedSubject(std::u16string subject) {
  // Strips a two-character prefix that starts with U+0001; a subject of only one character is left
  // alone.
  if (subject.size() >= 2 && subject[0] == u'\x01') subject.erase(0, 2);
  return subject;
}

MessageInfo ReadMessageInfo(const ltp::PropertyContext& message, Nid nid,
                            std::uint32_t store_code_page) {
  // Text is decoded in the message's own code page, falling back on the store's.
  const std::uint32_t code_page = MessageCodePage(message, store_code_page);
  MessageInfo info;
  info.nid = nid;
  info.message_class = GetString(message, id::kMessageClass, code_page).value_or(u"");
  info.subject = DisplayedSubject(GetString(message, id::kSubject, code_page).value_or(u""));
  info.sender_name = GetString(message, id::kSenderName, code_page).value_or(u"");
  info.sender_email = SenderSmtpAddress(message, code_page);
  info.delivery_time = GetTime(message, id::kMessageDeliveryTime);
  info.submit_time = GetTime(message, id::kClientSubmitTime);
  info.creation_time = GetTime(message, id::kCreationTime);
  // Size and flags are read as Int32 and reinterpreted as unsigned.
  info.size = GetUnsigned(message, id::kMessageSize);
  info.flags = GetUnsigned(message, id::kMessageFlags);
  return info;
}

MessageContent ReadMessageContent(const ltp::NodeSource& node,
                                  const ltp::PropertyContext& properties, const NameIdMap& names,
                                  std::uint32_t store_code_page, bool as_stored) {
  return ReadContent(node, properties, names, store_code_page, 0, as_stored);
}

}  // namespace pst::messaging
