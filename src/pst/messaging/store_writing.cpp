// The writing half of PstStore: each call rebuilds the nodes it changes and
// commits, so the file on disk is whole after every call.

#include "pst/messaging/folder.h"
#include "pst/messaging/folder_writer.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/pst_store.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

using ltp::MakeTag;
using ltp::PropType;

constexpr std::int32_t kFlagRead = 0x1;

ltp::PropertyValue Int32Property(std::uint16_t property, std::int32_t value) {
  return ltp::PropertyValue::Int32(MakeTag(property, PropType::kInt32), value);
}

ltp::PropertyValue SubfoldersProperty(bool has_subfolders) {
  return ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), has_subfolders);
}

}  // namespace

ltp::FileFormat PstStore::ltp_format() const { return ToLtpFormat(database_->format()); }

void PstStore::SetFolderProperties(Nid folder, std::span<const ltp::PropertyValue> values) {
  const ndb::NodeEntry entry = database_->GetNode(folder);
  {
    auto node = Node(folder);
    ltp::PropertyContext current(*node);
    ltp::PropertyContextBuilder builder(ltp_format());
    for (auto& value : current.ReadAll()) builder.Set(std::move(value));
    for (const auto& value : values) builder.Set(value);
    PutNodeContent(*database_, folder, entry.parent_nid, builder.Build());
  }
  const Nid parent = entry.parent_nid;
  if (parent == folder || !database_->FindNode(WithType(parent, NidType::kHierarchyTable))) return;
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*node), ltp_format());
  if (hierarchy.UpdateRow(folder, CellsFor(hierarchy.columns(), values)))
    PutNodeContent(*database_, hierarchy_nid, database_->GetNode(hierarchy_nid).parent_nid,
                   hierarchy.Build());
}

void PstStore::SaveNames() {
  if (!names_.changed()) return;
  PutNodeContent(*database_, kNameToIdMapNid, 0, names_.Build(ltp_format()));
  names_.MarkSaved();
}

Nid PstStore::AddFolder(Nid parent, std::u16string_view name,
                        std::u16string_view container_class) {
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto hierarchy_node = Node(hierarchy_nid);
  auto hierarchy =
      ltp::TableContextBuilder::Load(ltp::TableContext(*hierarchy_node), ltp_format());
  const Nid nid = database_->AllocateNid(NidType::kNormalFolder);
  const auto properties = NewFolderProperties(name, container_class, ltp_format());
  WriteFolderNodes(*database_, nid, parent, properties, {});
  hierarchy.AddRow(nid, CellsFor(hierarchy.columns(), properties));
  PutNodeContent(*database_, hierarchy_nid, database_->GetNode(hierarchy_nid).parent_nid,
                 hierarchy.Build());
  const ltp::PropertyValue has_subfolders[] = {SubfoldersProperty(true)};
  SetFolderProperties(parent, has_subfolders);
  database_->Commit();
  return nid;
}

void PstStore::DeleteFolder(Nid folder) {
  const FolderInfo info = ReadFolder(folder);
  if (info.item_count != 0 || info.subfolder_count != 0 || !Messages(folder).empty())
    throw Error(ErrorKind::kUnsupported, "only an empty folder can be deleted",
                At{.nid = folder, .structure = "folder"});
  const Nid parent = database_->GetNode(folder).parent_nid;
  for (NidType type : {NidType::kHierarchyTable, NidType::kContentsTable,
                       NidType::kAssocContentsTable}) {
    if (database_->FindNode(WithType(folder, type))) database_->DeleteNode(WithType(folder, type));
  }
  database_->DeleteNode(folder);
  contents_tables_.erase(folder);
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*node), ltp_format());
  node.reset();
  if (hierarchy.RemoveRow(folder))
    PutNodeContent(*database_, hierarchy_nid, database_->GetNode(hierarchy_nid).parent_nid,
                   hierarchy.Build());
  const ltp::PropertyValue has_subfolders[] = {SubfoldersProperty(hierarchy.RowCount() > 0)};
  SetFolderProperties(parent, has_subfolders);
  database_->Commit();
}

void PstStore::AddContentsRow(Nid folder, Nid message,
                              const std::vector<ltp::PropertyValue>& cells) {
  const Nid contents_nid = WithType(folder, NidType::kContentsTable);
  auto cached = contents_tables_.find(folder);
  if (cached == contents_tables_.end()) {
    auto node = Node(contents_nid);
    cached = contents_tables_
                 .emplace(folder, ltp::TableContextBuilder::Load(ltp::TableContext(*node),
                                                                 ltp_format()))
                 .first;
  }
  auto& table = cached->second;
  table.AddRow(message, CellsFor(table.columns(), cells));
  PutNodeContent(*database_, contents_nid, database_->GetNode(contents_nid).parent_nid,
                 table.Build());
}

Nid PstStore::WriteEditedMessage(MessageContent content, Nid target_folder,
                                 const MessageEdits& edits) {
  const FolderInfo folder = ReadFolder(target_folder);
  BuiltMessage built = BuildMessage(std::move(content), edits, names_, ltp_format());
  const Nid nid = database_->AllocateNid(NidType::kNormalMessage);
  PutNodeContent(*database_, nid, target_folder, std::move(built.content));
  SaveNames();
  AddContentsRow(target_folder, nid, built.properties);

  bool read = false;
  for (const auto& value : built.properties)
    if (value.id() == id::kMessageFlags) read = value.AsInt32() & kFlagRead;
  auto folder_node = Node(target_folder);
  std::int32_t unread = 0;
  if (auto value = ltp::PropertyContext(*folder_node).Get(id::kContentUnreadCount))
    unread = value->AsInt32();
  folder_node.reset();
  const ltp::PropertyValue counts[] = {
      Int32Property(id::kContentCount, static_cast<std::int32_t>(folder.item_count + 1)),
      Int32Property(id::kContentUnreadCount, unread + (read ? 0 : 1)),
  };
  SetFolderProperties(target_folder, counts);
  database_->Commit();
  return nid;
}

Nid PstStore::CopyMessage(const Store& source, Nid message, Nid target_folder,
                          const MessageEdits& edits) {
  return WriteEditedMessage(source.ReadMessage(message), target_folder, edits);
}

Nid PstStore::AddMessage(Nid target_folder, const MessageEdits& edits) {
  MessageContent content;
  MessageEdits complete = edits;
  if (!complete.message_class) complete.message_class = u"IPM.Note";
  return WriteEditedMessage(std::move(content), target_folder, complete);
}

Nid PstStore::WriteMessage(Nid target_folder, MessageContent content) {
  return WriteEditedMessage(std::move(content), target_folder, {});
}

}  // namespace pst::messaging
