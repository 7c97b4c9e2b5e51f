/*
 * Turns a read message into the node content and table row a store writes. Build remaps named
 * property ids to the target's, records the message's code page where 8-bit text would otherwise
 * change meaning, applies edits and copies the small values that have a row column;
 * Builder::Message then lays out the message's property context with its recipient table,
 * attachment table and attachment nodes, recursing into attached messages. Values read as stored
 * travel as data trees and become streams, unread. BuildMessage may add names to the map;
 * BuildAhead builds only when the map knows every name, so it adds none.
 */
#include "pst/messaging/message_writer.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "pst/messaging/message.h"
#include "pst/messaging/message_code_page.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

using ltp::MakeTag;
using ltp::PropType;

// Read 0x1 and unsent 0x8 of PidTagMessageFlags, [MS-OXCMSG] 2.2.1.6.
constexpr std::int32_t kFlagRead = 0x1;
constexpr std::int32_t kFlagUnsent = 0x8;
// The subnode NID of an attachment's object (an attached message or OLE
// storage); a type the LTP layer's own value subnodes (NID type LTP) never take.
constexpr Nid kAttachedObjectSubnode = ndb::MakeNid(NidType::kNormalMessage, 1);

// The LTP row id column wins at once; else the last PidTagRowid; else the row's position, so a
// third row with neither gets 2.
std::uint32_t RecipientRowId(const std::vector<ltp::PropertyValue>& row, std::size_t index) {
  std::optional<std::uint32_t> row_id;
  for (const auto& value : row) {
    if (value.tag() == ltp::kTagLtpRowId) return static_cast<std::uint32_t>(value.AsInt32());
    if (value.id() == id::kRowId) row_id = static_cast<std::uint32_t>(value.AsInt32());
  }
  return row_id.value_or(static_cast<std::uint32_t>(index));
}

// Matches by id alone, whatever the column's type.
bool HasColumn(std::span<const ltp::ColumnDescriptor> columns, std::uint16_t id) {
  return std::ranges::any_of(
      columns, [id](const ltp::ColumnDescriptor& column) { return ltp::TagId(column.tag) == id; });
}

// Sizes past INT32_MAX are clamped to it: a 3 GiB message stores 2147483647.
ltp::PropertyValue MessageSize(std::uint64_t size) {
  return ltp::PropertyValue::Int32(
      MakeTag(id::kMessageSize, PropType::kInt32),
      static_cast<std::int32_t>(std::min<std::uint64_t>(size, INT32_MAX)));
}

// A large value read as stored, written as it is (see Property::stored).
struct StoredValue {
  std::uint32_t tag;
  std::shared_ptr<const ndb::DataTree> data;
  ndb::PrefetchedBlocks prefetched;
};
using StoredValues = std::vector<StoredValue>;

// Sums the data trees' sizes without reading them.
std::uint64_t SizeOf(const StoredValues& values) {
  std::uint64_t size = 0;
  for (const StoredValue& value : values) size += value.data->size();
  return size;
}

void SetStoredValues(ltp::PropertyContextBuilder& context, StoredValues values) {
  for (StoredValue& value : values)
    context.SetStream(value.tag, std::make_unique<StoredValueStream>(std::move(value.data),
                                                                     std::move(value.prefetched)));
}

// A column's property id and tag.
struct IdTag {
  std::uint16_t id;
  std::uint32_t tag;
};

// Recipient and attachment tables hold a few dozen columns.
constexpr std::size_t kTypicalColumnCount = 64;

// The target's id of a named property.
using NamedIds = std::function<std::uint16_t(const PropertyName&)>;

// Builds one message's node and its attached messages' nodes; lost_characters_ and left_out_
// gather across the whole build.
class Builder {
 public:
  Builder(const NamedIds& ids, ltp::FileFormat format, std::uint32_t store_code_page)
      : ids_(ids), format_(format), store_code_page_(store_code_page) {}

  // How the strings of a message (or an attached one, given its parent's code page) convert.
  StringConversion StringsOf(const MessageContent& message, std::uint32_t parent_code_page) const {
    // The message's own properties decide, else message.code_page, else the parent's: an attached
    // message with neither takes its parent's.
    const std::uint32_t code_page =
        MessageCodePage(message.properties, message.code_page.value_or(parent_code_page));
    return StringConversion(code_page, store_code_page_);
  }

  bool lost_characters() const { return lost_characters_; }

  // A value whose bytes do not fit its type (a damaged source) is left out
  // and counted: copied, it would fail the check.
  // Values read as stored go to *stored, untouched; without it they are decoded.
  std::vector<ltp::PropertyValue> Remap(std::vector<Property>&& properties,
                                        StoredValues* stored = nullptr) {
    std::vector<ltp::PropertyValue> values;
    values.reserve(properties.size());
    for (auto& property : properties) {
      const auto tag = RemapTag(property);
      // Unnamed properties in the named range have no name to remap by and are dropped.
      if (!tag) continue;
      // Stored values are set aside only when the caller gives *stored; recipient rows pass none,
      // so theirs are read whole.
      if (property.stored && stored) {
        stored->push_back(
            {*tag, std::move(property.stored), std::move(property.prefetched.blocks)});
        continue;
      }
      if (property.stored) property.value = property.stored->ReadAll();
      // The check uses the remapped tag's type.
      if (!ltp::FitsType(ltp::TagType(*tag), property.value)) {
        ++left_out_;
        continue;
      }
      values.emplace_back(*tag, std::move(property.value));
    }
    return values;
  }

  std::uint32_t left_out() const { return left_out_; }

  // Returns the node content and adds the bytes it holds to *size.
  // Takes the message's values over rather than copying them.
  ltp::NodeContent Message(MessageContent&& message, std::vector<ltp::PropertyValue> properties,
                           StoredValues stored, StringConversion strings, std::uint64_t* size) {
    // Recipients first, adding their value bytes to *size.
    ltp::NodeContent recipients =
        Recipients(std::move(message.recipients), message.recipient_columns, strings, size);
    std::vector<ltp::SubnodeContent> attachment_nodes;
    // Created at the first attachment, so a message without any gets no attachment table.
    std::optional<ltp::TableContextBuilder> table;  // most messages have no attachments
    for (std::size_t i = 0; i < message.attachments.size(); ++i) {
      if (!table)
        table.emplace(format_, Columns(TableTemplate::kAttachment, message.attachment_columns, {}));
      // Attachment NIDs number from 1 by position: the first attachment's index is 1.
      const Nid nid = ndb::MakeNid(NidType::kAttachment, static_cast<std::uint32_t>(i + 1));
      StoredValues attachment_stored;
      auto values = Remap(std::move(message.attachments[i].properties), &attachment_stored);
      table->AddRow(nid, CellsFor(table->columns(), values, strings));
      attachment_nodes.push_back(
          {nid, Attachment(std::move(message.attachments[i]), std::move(values),
                           std::move(attachment_stored), strings.code_page(), size)});
    }
    // The size sums recipients, attachments with their objects, the message's own values and
    // stored values, and is set after all are counted.
    for (const auto& value : properties) *size += value.bytes().size();
    *size += SizeOf(stored);
    SetProperty(properties, MessageSize(*size));
    ltp::PropertyContextBuilder context(format_);
    for (auto& value : properties) context.Set(std::move(value));
    SetStoredValues(context, std::move(stored));
    ltp::NodeContent content = context.Build();
    // Once set it stays set for the rest of the build.
    lost_characters_ = lost_characters_ || strings.replaced_characters();
    // The recipient table subnode is added even with no recipients; the attachment table and nodes
    // only with attachments.
    content.subnodes.push_back({kRecipientTableSubnode, std::move(recipients)});
    if (table) {
      content.subnodes.push_back({kAttachmentTableSubnode, table->Build()});
      for (auto& node : attachment_nodes) content.subnodes.push_back(std::move(node));
    }
    return content;
  }

  // Replaces the first value of the same id, whatever its type, else appends.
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
  std::optional<std::uint32_t> RemapTag(const Property& property) {
    if (property.name) return MakeTag(ids_(*property.name), ltp::TagType(property.tag));
    if (ltp::TagId(property.tag) >= kFirstNamedId) return std::nullopt;
    return property.tag;
  }

  // A recipient or attachment table's columns: one per id of `tag_by_id` (the
  // rows' own properties), of the source table's columns and of the template,
  // the first tag of each id kept.
  std::vector<ltp::ColumnDescriptor> Columns(TableTemplate table,
                                             const std::vector<Property>& source_columns,
                                             std::vector<IdTag> tag_by_id) {
    // Rows' own tags come first, then source columns, then the template; the stable sort keeps
    // that order within an id, so the first of each id wins, e.g. a row's String8 0x3001 beats a
    // template String 0x3001.
    const std::vector<std::uint32_t> template_tags = TemplateTags(table, format_);
    tag_by_id.reserve(tag_by_id.size() + source_columns.size() + template_tags.size());
    for (const Property& column : source_columns) {
      const auto tag = RemapTag(column);
      // The attachment's data stays in the attachment, never in its row.
      if (tag && ltp::TagId(*tag) != id::kAttachDataObject)
        tag_by_id.push_back({ltp::TagId(*tag), InFormat(*tag)});
    }
    for (std::uint32_t tag : template_tags) tag_by_id.push_back({ltp::TagId(tag), tag});
    std::stable_sort(tag_by_id.begin(), tag_by_id.end(),
                     [](const IdTag& a, const IdTag& b) { return a.id < b.id; });
    std::vector<std::uint32_t> tags;
    tags.reserve(tag_by_id.size());
    for (std::size_t i = 0; i < tag_by_id.size(); ++i) {
      const std::uint32_t tag = tag_by_id[i].tag;
      const bool first_of_id = i == 0 || tag_by_id[i - 1].id != tag_by_id[i].id;
      // The LTP row id and row version tags are never passed to LayOutColumns.
      if (first_of_id && tag != ltp::kTagLtpRowId && tag != ltp::kTagLtpRowVer) tags.push_back(tag);
    }
    return ltp::LayOutColumns(tags);
  }

  // A string column in the file format's string type.
  std::uint32_t InFormat(std::uint32_t tag) const {
    const PropType type = ltp::TagType(tag);
    // Non-string tags are unchanged.
    if (type != PropType::kString && type != PropType::kString8) return tag;
    return MakeTag(ltp::TagId(tag),
                   format_ == ltp::FileFormat::kUnicode ? PropType::kString : PropType::kString8);
  }

  ltp::NodeContent Recipients(std::vector<std::vector<Property>>&& rows,
                              const std::vector<Property>& source_columns,
                              StringConversion& strings, std::uint64_t* size) {
    // Recipients live only in this table, so every property they have is a
    // column, in its own type; the source's columns and the template add the
    // columns none of them has.
    std::vector<std::vector<ltp::PropertyValue>> remapped;
    remapped.reserve(rows.size());
    std::vector<IdTag> tag_by_id;
    tag_by_id.reserve(kTypicalColumnCount);
    for (auto& row : rows) {
      // No *stored here, so every value is read whole into the row.
      remapped.push_back(Remap(std::move(row)));
      for (const auto& value : remapped.back()) {
        *size += value.bytes().size();
        // Every value's id and tag enter the columns, so no recipient property lacks a column.
        tag_by_id.push_back({value.id(), value.tag()});
      }
    }
    ltp::TableContextBuilder table(
        format_, Columns(TableTemplate::kRecipient, source_columns, std::move(tag_by_id)));
    for (std::size_t i = 0; i < remapped.size(); ++i) {
      const std::uint32_t row_id = RecipientRowId(remapped[i], i);
      const auto cells = CellsFor(table.columns(), std::move(remapped[i]), strings);
      // Keep the row's own id; a damaged source's duplicate gets a fresh one.
      if (!table.AddRow(row_id, cells))
        table.AddRow(static_cast<std::uint32_t>(0x10000 + i), cells);
    }
    return table.Build();
  }

  ltp::NodeContent Attachment(AttachmentContent&& attachment,
                              std::vector<ltp::PropertyValue> values, StoredValues stored,
                              std::uint32_t code_page, std::uint64_t* size) {
    // The object comes from an attached message first, else a stored object, else object bytes;
    // with none there is no object.
    std::optional<ltp::NodeContent> object;
    std::uint64_t object_size = attachment.object_bytes.size();
    if (attachment.embedded) {
      // An attached message's strings are judged against its parent's code page.
      StringConversion strings = StringsOf(*attachment.embedded, code_page);
      StoredValues embedded_stored;
      auto properties = Remap(std::move(attachment.embedded->properties), &embedded_stored);
      // Reset so the object size is the attached message's own, summed by Message.
      object_size = 0;
      object = Message(std::move(*attachment.embedded), std::move(properties),
                       std::move(embedded_stored), std::move(strings), &object_size);
    } else if (attachment.object_stored) {
      object_size = attachment.object_stored->size();
      object.emplace();
      object->stream = std::make_unique<StoredValueStream>(
          std::move(attachment.object_stored), std::move(attachment.object_prefetched.blocks));
    } else if (!attachment.object_bytes.empty()) {
      // Non-empty bytes split into blocks.
      object = ObjectContent(attachment.object_bytes);
    }
    *size += object_size;
    if (object) {
      // The data object property names the subnode and the object's size, replacing any value of
      // that id.
      SetProperty(values, ltp::PropertyValue::Object(
                              MakeTag(id::kAttachDataObject, PropType::kObject),
                              kAttachedObjectSubnode, static_cast<std::uint32_t>(object_size)));
    }
    ltp::PropertyContextBuilder context(format_);
    for (auto& value : values) {
      *size += value.bytes().size();
      // An object property names a subnode: only the one written here exists.
      if (value.type() != PropType::kObject || object) context.Set(std::move(value));
    }
    *size += SizeOf(stored);
    SetStoredValues(context, std::move(stored));
    ltp::NodeContent content = context.Build();
    // The object subnode follows the context's own subnodes.
    if (object) content.subnodes.push_back({kAttachedObjectSubnode, std::move(*object)});
    return content;
  }

  ltp::NodeContent ObjectContent(std::span<const std::byte> bytes) const {
    ltp::NodeContent content;
    // Blocks of at most MaxBlockData: with that at N, 2N+1 bytes give blocks of N, N and 1.
    for (std::size_t at = 0; at < bytes.size(); at += ltp::MaxBlockData(format_)) {
      const auto piece = bytes.subspan(at, std::min(ltp::MaxBlockData(format_), bytes.size() - at));
      content.blocks.emplace_back(piece.begin(), piece.end());
    }
    return content;
  }

  const NamedIds& ids_;
  ltp::FileFormat format_;
  std::uint32_t store_code_page_;
  bool lost_characters_ = false;
  std::uint32_t left_out_ = 0;
};

bool NamesCodePage(const MessageContent& message) {
  constexpr std::uint32_t kNone = 0;  // no Windows code page has this number
  // True when the message's own properties give a code page MessageCodePage accepts.
  return MessageCodePage(message.properties, kNone) != kNone;
}

// 8-bit strings copied as they are keep their meaning in a store of another
// code page only if the message names theirs.
void KeepCodePage(std::vector<ltp::PropertyValue>& properties, const StoredValues& stored,
                  bool names_code_page, std::uint32_t code_page, std::uint32_t store_code_page) {
  const auto is_8bit = [](std::uint32_t tag) { return ltp::TagType(tag) == PropType::kString8; };
  const bool has_8bit_text =
      std::ranges::any_of(properties, [&](const auto& value) { return is_8bit(value.tag()); }) ||
      std::ranges::any_of(stored, [&](const StoredValue& value) { return is_8bit(value.tag); });
  // Only when the code pages differ, 8-bit text is present among values or stored values, and the
  // message names none: source 1251 into a 1252 store with a String8 value gets
  // PidTagMessageCodepage 1251.
  if (code_page != store_code_page && has_8bit_text && !names_code_page)
    Builder::SetProperty(properties,
                         ltp::PropertyValue::Int32(MakeTag(id::kMessageCodepage, PropType::kInt32),
                                                   static_cast<std::int32_t>(code_page)));
}

std::int32_t EditedFlags(std::int32_t flags, const MessageEdits& edits) {
  // Flags 0x8 with read and sent both true: 0x8 | 0x1 = 0x9, then 0x9 & ~0x8 = 0x1.
  if (edits.read) flags = *edits.read ? (flags | kFlagRead) : (flags & ~kFlagRead);
  if (edits.sent) flags = *edits.sent ? (flags & ~kFlagUnsent) : (flags | kFlagUnsent);
  return flags;
}

void ApplyEdits(std::vector<ltp::PropertyValue>& properties, const MessageEdits& edits,
                ltp::FileFormat format, StringConversion& strings) {
  if (edits.message_class) {
    auto value = ltp::PropertyValue::String(MakeTag(id::kMessageClass, PropType::kString),
                                            *edits.message_class);
    // Unicode files keep the String value; others convert it to String8 through the message's
    // strings.
    Builder::SetProperty(
        properties,
        format == ltp::FileFormat::kUnicode
            ? value
            : strings.ToColumnType(value, MakeTag(id::kMessageClass, PropType::kString8)));
  }
  // The last PidTagMessageFlags value, else 0.
  std::int32_t flags = 0;
  for (const auto& value : properties)
    if (value.id() == id::kMessageFlags) flags = value.AsInt32();
  // Flags are written only when read or sent is edited.
  if (edits.read || edits.sent)
    Builder::SetProperty(properties,
                         ltp::PropertyValue::Int32(MakeTag(id::kMessageFlags, PropType::kInt32),
                                                   EditedFlags(flags, edits)));
}

bool KnowsNames(const std::vector<Property>& properties, const NameIdMap& names) {
  return std::ranges::all_of(properties, [&](const Property& property) {
    // Unnamed properties always pass.
    return !property.name || names.IdOf(*property.name);
  });
}

// Whether `names` holds every name the message's properties, rows and columns
// carry, at any depth.
bool KnowsAllNames(const MessageContent& message, const NameIdMap& names) {
  if (!KnowsNames(message.properties, names) || !KnowsNames(message.recipient_columns, names) ||
      !KnowsNames(message.attachment_columns, names))
    return false;
  for (const auto& row : message.recipients)
    if (!KnowsNames(row, names)) return false;
  return std::ranges::all_of(message.attachments, [&](const AttachmentContent& attachment) {
    // Attached messages are checked to any depth.
    return KnowsNames(attachment.properties, names) &&
           (!attachment.embedded || KnowsAllNames(*attachment.embedded, names));
  });
}

BuiltMessage Build(MessageContent message, const MessageEdits& edits, const NamedIds& ids,
                   ltp::FileFormat format, std::uint32_t store_code_page,
                   std::span<const ltp::ColumnDescriptor> row_columns) {
  Builder builder(ids, format, store_code_page);
  StringConversion strings = builder.StringsOf(message, store_code_page);
  const bool names_code_page = NamesCodePage(message);
  StoredValues stored;
  auto properties = builder.Remap(std::move(message.properties), &stored);
  // Before the edits, so the code page check sees only the message's own 8-bit values.
  KeepCodePage(properties, stored, names_code_page, strings.code_page(), store_code_page);
  ApplyEdits(properties, edits, format, strings);
  // The row takes copies of the small values that have a column; every value
  // is handed over to the message itself.
  BuiltMessage built;
  built.properties.reserve(row_columns.size());
  // Copies taken before Message moves the values into the node.
  for (const auto& value : properties)
    if (value.bytes().size() <= kLargestRowValue && HasColumn(row_columns, value.id()))
      built.properties.push_back(value);
  std::uint64_t size = 0;
  built.code_page = strings.code_page();
  built.content =
      builder.Message(std::move(message), std::move(properties), std::move(stored), strings, &size);
  built.lost_characters = builder.lost_characters();
  // The row gets the same size Message computed for the node.
  Builder::SetProperty(built.properties, MessageSize(size));
  built.properties_left_out = builder.left_out();
  return built;
}

}  // namespace

BuiltMessage BuildMessage(MessageContent message, const MessageEdits& edits, NameIdMap& names,
                          ltp::FileFormat format, std::uint32_t store_code_page,
                          std::span<const ltp::ColumnDescriptor> row_columns) {
  // IdFor may add names to the map.
  const NamedIds ids = [&names](const PropertyName& name) { return names.IdFor(name); };
  return Build(std::move(message), edits, ids, format, store_code_page, row_columns);
}

std::optional<BuiltMessage> BuildAhead(MessageContent& message, const BuildTarget& target,
                                       const NameIdMap& names) {
  if (!KnowsAllNames(message, names)) return std::nullopt;
  // value() is reached only after KnowsAllNames found every name.
  const NamedIds ids = [&names](const PropertyName& name) { return names.IdOf(name).value(); };
  // Built ahead with no edits, in the target's format, code page and row columns.
  return Build(std::move(message), {}, ids, target.format, target.code_page, target.row_columns);
}

bool KeepsBuilt(const MessageEdits& edits, const BuiltMessage& built) {
  // A message class edit always needs a fresh build.
  if (edits.message_class) return false;
  if (!edits.read && !edits.sent) return true;
  const auto flags = std::ranges::find_if(built.properties, [](const ltp::PropertyValue& value) {
    return value.id() == id::kMessageFlags;
  });
  // Kept only if the flags exist and the edits leave them as they are; missing flags need a fresh
  // build.
  return flags != built.properties.end() &&
         EditedFlags(flags->AsInt32(), edits) == flags->AsInt32();
}

}  // namespace pst::messaging
