#include "pst/messaging/folder_writer.h"

#include <algorithm>

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/string_conversion.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {

namespace {

using ltp::MakeTag;
using ltp::PropType;

// What a store keeps for itself and a copied folder does not bring along:
//   counts and flags of its contents, counted anew as the copy writes them:
//     PidTagContentCount, PidTagContentUnreadCount, PidTagAssociatedContentCount,
//     PidTagSubfolders, PidTagMessageSize (a folder's is its contents' total),
//     and the hierarchy table's PidTagPstHiddenCount and PidTagPstHiddenUnread
//     ([MS-PST] 2.4.4.4.1);
//   ids taken from the folder's node and file: PidTagEntryId, PidTagRecordKey,
//     PidTagInstanceKey, PidTagParentEntryId, PidTagStoreEntryId,
//     PidTagStoreRecordKey, and the table row ids PidTagLtpRowId and
//     PidTagLtpRowVer ([MS-PST] 2.4.4.4.1);
//   PidTagInternetArticleNumber, numbered within its source store;
//   the entry ids of the special folders that the root and Inbox hold
//   (PidTagIpmAppointmentEntryId to PidTagIpmDraftsEntryId,
//   PidTagAdditionalRenEntryIds, PidTagAdditionalRenEntryIdsEx,
//   PidTagFreeBusyEntryIds): they name the source store and its nodes, so in
//   the copy they would point at folders it does not hold.
constexpr std::uint16_t kKeptByStore[] = {
    0x3602, 0x3603, 0x3617, 0x360A, 0x0E08, 0x6635, 0x6636,  // counts and flags
    0x0FFF, 0x0FF9, 0x0FF6, 0x0E09, 0x0FFB, 0x0FFA,          // entry ids and keys
    0x67F2, 0x67F3,                                          // table row ids
    0x0E23,                                                  // article number
    0x36D0, 0x36D1, 0x36D2, 0x36D3, 0x36D4, 0x36D5, 0x36D7,  // special folders' entry ids
    0x36D8, 0x36D9, 0x36E4,
};

bool KeptByStore(std::uint16_t id) { return std::ranges::count(kKeptByStore, id) != 0; }

// The string type of the file format, whose 8-bit strings are in the store's
// code page: a folder, unlike a message, names no code page of its own.
ltp::PropertyValue InFormat(ltp::PropertyValue value, ltp::FileFormat format,
                            StringConversion& strings) {
  const PropType type =
      format == ltp::FileFormat::kUnicode ? PropType::kString : PropType::kString8;
  const std::uint32_t tag = MakeTag(value.id(), type);
  return strings.ToColumnType(std::move(value), tag);
}

}  // namespace

ltp::PropertyValue StringProperty(std::uint16_t id, std::u16string_view text,
                                  ltp::FileFormat format, std::uint32_t code_page) {
  StringConversion strings(code_page, code_page);
  return InFormat(ltp::PropertyValue::String(MakeTag(id, PropType::kString), text), format,
                  strings);
}

FolderProperties NewFolderProperties(std::u16string_view name, std::u16string_view container_class,
                                     ltp::FileFormat format, std::uint32_t code_page) {
  StringConversion strings(code_page, code_page);
  auto text = [&](std::uint16_t id, std::u16string_view value) {
    return InFormat(ltp::PropertyValue::String(MakeTag(id, PropType::kString), value), format,
                    strings);
  };
  FolderProperties properties;
  properties.values = {
      text(id::kDisplayName, name),
      ltp::PropertyValue::Int32(MakeTag(id::kContentCount, PropType::kInt32), 0),
      ltp::PropertyValue::Int32(MakeTag(id::kContentUnreadCount, PropType::kInt32), 0),
      ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), false),
  };
  if (!container_class.empty())
    properties.values.push_back(text(id::kContainerClass, container_class));
  properties.lost_characters = strings.replaced_characters();
  return properties;
}

FolderProperties WritableFolderProperties(std::vector<Property> source, NameIdMap& names,
                                          ltp::FileFormat format, std::uint32_t code_page) {
  StringConversion strings(code_page, code_page);
  FolderProperties properties;
  for (Property& property : source) {
    const PropType type = ltp::TagType(property.tag);
    const std::uint16_t id = ltp::TagId(property.tag);
    // An object names a subnode of its source node, which is not copied; a
    // named id without its name means nothing in another file.
    if (type == PropType::kObject) continue;
    if (!property.name && (KeptByStore(id) || id >= kFirstNamedId)) continue;
    const std::uint32_t tag =
        property.name ? MakeTag(names.IdFor(*property.name), type) : property.tag;
    if (property.stored) property.value = property.stored->ReadAll();
    if (!ltp::FitsType(type, property.value)) {
      ++properties.left_out;
      continue;
    }
    properties.values.push_back(
        InFormat(ltp::PropertyValue(tag, std::move(property.value)), format, strings));
  }
  properties.lost_characters = strings.replaced_characters();
  return properties;
}

void SetFolderValues(std::vector<ltp::PropertyValue>& properties,
                     std::vector<ltp::PropertyValue> values) {
  for (auto& value : values) {
    const auto same = std::ranges::find_if(
        properties, [&](const ltp::PropertyValue& held) { return held.id() == value.id(); });
    if (same != properties.end())
      *same = std::move(value);
    else
      properties.push_back(std::move(value));
  }
}

void WriteFolderNodes(ndb::Database& database, Nid nid, Nid parent,
                      std::span<const ltp::PropertyValue> properties,
                      std::span<const FolderRow> subfolders, std::uint32_t code_page) {
  const auto format = ToLtpFormat(database.format());
  ltp::PropertyContextBuilder folder(format);
  for (const auto& value : properties) folder.Set(value);
  PutNodeContent(database, nid, parent, folder.Build());

  const auto hierarchy_columns = TemplateColumns(TableTemplate::kHierarchy, format);
  ltp::TableContextBuilder hierarchy(format, hierarchy_columns);
  StringConversion strings(code_page, code_page);
  for (const auto& row : subfolders)
    hierarchy.AddRow(row.nid, CellsFor(hierarchy_columns, row.properties, strings));
  PutNodeContent(database, WithType(nid, NidType::kHierarchyTable), 0, hierarchy.Build());
  PutNodeContent(
      database, WithType(nid, NidType::kContentsTable), 0,
      ltp::TableContextBuilder(format, TemplateColumns(TableTemplate::kContents, format)).Build());
  PutNodeContent(
      database, WithType(nid, NidType::kAssocContentsTable), 0,
      ltp::TableContextBuilder(format, TemplateColumns(TableTemplate::kAssociatedContents, format))
          .Build());
}

}  // namespace pst::messaging
