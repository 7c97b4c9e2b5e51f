#include "pst/messaging/message_writer.h"

#include <set>

#include "pst/messaging/message.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

using ltp::MakeTag;
using ltp::PropType;

// Read 0x1 and unsent 0x8 of PidTagMessageFlags, [MS-OXCMSG] 2.2.1.6.
constexpr std::int32_t kFlagRead = 0x1;
constexpr std::int32_t kFlagUnsent = 0x8;
// The embedded message's subnode NID within its attachment; a type the LTP
// layer's own value subnodes (NID type LTP) never take.
constexpr Nid kEmbeddedMessageSubnode = ndb::MakeNid(NidType::kNormalMessage, 1);

class Builder {
 public:
  Builder(NameIdMap& names, ltp::FileFormat format) : names_(names), format_(format) {}

  std::vector<ltp::PropertyValue> Remap(const std::vector<Property>& properties) {
    std::vector<ltp::PropertyValue> values;
    values.reserve(properties.size());
    for (const auto& property : properties) {
      std::uint32_t tag = property.tag;
      if (property.name) tag = MakeTag(names_.IdFor(*property.name), ltp::TagType(tag));
      else if (ltp::TagId(tag) >= kFirstNamedId) continue;
      values.emplace_back(tag, property.value);
    }
    return values;
  }

  // Returns the node content and adds the bytes it holds to *size.
  ltp::NodeContent Message(const MessageContent& message,
                           std::vector<ltp::PropertyValue> properties, std::uint64_t* size) {
    ltp::NodeContent recipients = Recipients(message.recipients, size);
    std::vector<ltp::SubnodeContent> attachment_nodes;
    ltp::TableContextBuilder table(format_, TemplateColumns(TableTemplate::kAttachment, format_));
    for (std::size_t i = 0; i < message.attachments.size(); ++i) {
      const Nid nid = ndb::MakeNid(NidType::kAttachment, static_cast<std::uint32_t>(i + 1));
      auto values = Remap(message.attachments[i].properties);
      table.AddRow(nid, CellsFor(table.columns(), values));
      attachment_nodes.push_back({nid, Attachment(message.attachments[i], std::move(values), size)});
    }
    for (const auto& value : properties) *size += value.bytes().size();
    SetProperty(properties, ltp::PropertyValue::Int32(MakeTag(id::kMessageSize, PropType::kInt32),
                                                      static_cast<std::int32_t>(std::min<std::uint64_t>(*size, INT32_MAX))));
    ltp::PropertyContextBuilder context(format_);
    for (auto& value : properties) context.Set(std::move(value));
    ltp::NodeContent content = context.Build();
    content.subnodes.push_back({kRecipientTableSubnode, std::move(recipients)});
    if (!attachment_nodes.empty()) {
      content.subnodes.push_back({kAttachmentTableSubnode, table.Build()});
      for (auto& node : attachment_nodes) content.subnodes.push_back(std::move(node));
    }
    return content;
  }

  static void SetProperty(std::vector<ltp::PropertyValue>& properties, ltp::PropertyValue value) {
    for (auto& existing : properties) {
      if (existing.id() == value.id()) {
        existing = std::move(value);
        return;
      }
    }
    properties.push_back(std::move(value));
  }

 private:
  ltp::NodeContent Recipients(const std::vector<std::vector<Property>>& rows, std::uint64_t* size) {
    std::vector<std::vector<ltp::PropertyValue>> remapped;
    std::set<std::uint32_t> extra_tags;
    for (const auto& row : rows) {
      remapped.push_back(Remap(row));
      for (const auto& value : remapped.back()) {
        *size += value.bytes().size();
        if (value.tag() != ltp::kTagLtpRowId && value.tag() != ltp::kTagLtpRowVer)
          extra_tags.insert(value.tag());
      }
    }
    auto tags = TemplateTags(TableTemplate::kRecipient, format_);
    for (std::uint32_t tag : tags) extra_tags.erase(tag);
    std::set<std::uint16_t> template_ids;
    for (std::uint32_t tag : tags) template_ids.insert(ltp::TagId(tag));
    for (std::uint32_t tag : extra_tags)
      if (!template_ids.count(ltp::TagId(tag))) tags.push_back(tag);
    ltp::TableContextBuilder table(format_, ltp::LayOutColumns(tags));
    for (std::size_t i = 0; i < remapped.size(); ++i) {
      std::uint32_t row_id = static_cast<std::uint32_t>(i);
      for (const auto& value : remapped[i])
        if (value.id() == id::kRowId) row_id = static_cast<std::uint32_t>(value.AsInt32());
      if (!table.AddRow(row_id, CellsFor(table.columns(), remapped[i])))
        table.AddRow(static_cast<std::uint32_t>(0x10000 + i), CellsFor(table.columns(), remapped[i]));
    }
    return table.Build();
  }

  ltp::NodeContent Attachment(const AttachmentContent& attachment,
                              std::vector<ltp::PropertyValue> values, std::uint64_t* size) {
    std::optional<ltp::NodeContent> embedded;
    if (attachment.embedded) {
      std::uint64_t embedded_size = 0;
      embedded = Message(*attachment.embedded, Remap(attachment.embedded->properties),
                         &embedded_size);
      *size += embedded_size;
      SetProperty(values, ltp::PropertyValue::Object(MakeTag(id::kAttachDataObject, PropType::kObject),
                                                     kEmbeddedMessageSubnode,
                                                     static_cast<std::uint32_t>(embedded_size)));
    }
    ltp::PropertyContextBuilder context(format_);
    for (auto& value : values) {
      *size += value.bytes().size();
      if (value.type() != PropType::kObject || embedded) context.Set(std::move(value));
    }
    ltp::NodeContent content = context.Build();
    if (embedded) content.subnodes.push_back({kEmbeddedMessageSubnode, std::move(*embedded)});
    return content;
  }

  NameIdMap& names_;
  ltp::FileFormat format_;
};

void ApplyEdits(std::vector<ltp::PropertyValue>& properties, const MessageEdits& edits,
                ltp::FileFormat format) {
  if (edits.message_class) {
    auto value = ltp::PropertyValue::String(MakeTag(id::kMessageClass, PropType::kString),
                                            *edits.message_class);
    Builder::SetProperty(properties, format == ltp::FileFormat::kUnicode
                                         ? value
                                         : ToColumnType(value, MakeTag(id::kMessageClass,
                                                                       PropType::kString8)));
  }
  std::int32_t flags = 0;
  for (const auto& value : properties)
    if (value.id() == id::kMessageFlags) flags = value.AsInt32();
  if (edits.read) flags = *edits.read ? (flags | kFlagRead) : (flags & ~kFlagRead);
  if (edits.sent) flags = *edits.sent ? (flags & ~kFlagUnsent) : (flags | kFlagUnsent);
  if (edits.read || edits.sent)
    Builder::SetProperty(properties,
                         ltp::PropertyValue::Int32(MakeTag(id::kMessageFlags, PropType::kInt32), flags));
}

}  // namespace

BuiltMessage BuildMessage(const MessageContent& message, const MessageEdits& edits,
                          NameIdMap& names, ltp::FileFormat format) {
  Builder builder(names, format);
  auto properties = builder.Remap(message.properties);
  ApplyEdits(properties, edits, format);
  BuiltMessage built;
  std::uint64_t size = 0;
  built.content = builder.Message(message, properties, &size);
  Builder::SetProperty(properties,
                       ltp::PropertyValue::Int32(MakeTag(id::kMessageSize, PropType::kInt32),
                                                 static_cast<std::int32_t>(std::min<std::uint64_t>(size, INT32_MAX))));
  built.properties = std::move(properties);
  return built;
}

}  // namespace pst::messaging
