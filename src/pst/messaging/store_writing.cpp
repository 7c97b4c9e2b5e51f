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

// A message copied from an associated contents table stays associated.
const MessageKind& KindOf(Nid message) {
  return ndb::TypeOf(message) == NidType::kAssocMessage ? kAssociatedMessages : kNormalMessages;
}

ltp::PropertyValue SubfoldersProperty(bool has_subfolders) {
  return ltp::PropertyValue::Bool(MakeTag(id::kSubfolders, PropType::kBoolean), has_subfolders);
}

}  // namespace

const MessageKind kNormalMessages = {NidType::kNormalMessage, NidType::kContentsTable,
                                     id::kContentCount, true};
const MessageKind kAssociatedMessages = {NidType::kAssocMessage, NidType::kAssocContentsTable,
                                         id::kAssociatedContentCount, false};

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

Nid PstStore::AddFolder(Nid parent, std::u16string_view name, std::u16string_view container_class) {
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto hierarchy_node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*hierarchy_node), ltp_format());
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
  // Its hidden messages (views, settings) belong to the folder and go with it.
  for (Nid message : AssociatedMessages(folder))
    if (database_->FindNode(message)) database_->DeleteNode(message);
  for (NidType type :
       {NidType::kHierarchyTable, NidType::kContentsTable, NidType::kAssocContentsTable}) {
    if (database_->FindNode(WithType(folder, type))) database_->DeleteNode(WithType(folder, type));
  }
  database_->DeleteNode(folder);
  DropCachedContents(folder);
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

void PstStore::DropCachedContents(Nid folder) {
  if (contents_table_ && ndb::IndexOf(contents_table_->table_nid) == ndb::IndexOf(folder))
    contents_table_.reset();
}

ltp::TableContextBuilder& PstStore::ContentsTable(Nid table_nid) {
  if (contents_table_ && contents_table_->table_nid == table_nid) return contents_table_->table;
  contents_table_.reset();
  auto node = Node(table_nid);
  contents_table_.emplace(CachedContents{
      table_nid, ltp::TableContextBuilder::Load(ltp::TableContext(*node), ltp_format())});
  return contents_table_->table;
}

Nid PstStore::PutMessage(MessageContent content, const Batch& batch, const MessageEdits& edits,
                         PendingCounts& pending) {
  BuiltMessage built = BuildMessage(std::move(content), edits, names_, ltp_format());
  const Nid nid = database_->AllocateNid(batch.kind->message_type);
  PutNodeContent(*database_, nid, batch.folder, std::move(built.content));
  auto& table = ContentsTable(WithType(batch.folder, batch.kind->table_type));
  table.AddRow(nid, CellsFor(table.columns(), built.properties));
  bool read = false;
  for (const auto& value : built.properties)
    if (value.id() == id::kMessageFlags) read = value.AsInt32() & kFlagRead;
  ++pending.items;
  if (!read) ++pending.unread;
  return nid;
}

void PstStore::CommitMessages(const Batch& batch, const PendingCounts& pending) {
  SaveNames();
  const Nid table_nid = WithType(batch.folder, batch.kind->table_type);
  PutNodeContent(*database_, table_nid, database_->GetNode(table_nid).parent_nid,
                 ContentsTable(table_nid).Build());
  auto folder_node = Node(batch.folder);
  ltp::PropertyContext properties(*folder_node);
  auto count = [&](std::uint16_t property, std::int32_t added) {
    auto value = properties.Get(property);
    return Int32Property(property, (value ? value->AsInt32() : 0) + added);
  };
  std::vector<ltp::PropertyValue> counts = {count(batch.kind->count_id, pending.items)};
  if (batch.kind->counts_unread) counts.push_back(count(id::kContentUnreadCount, pending.unread));
  folder_node.reset();
  SetFolderProperties(batch.folder, counts);
  database_->Commit();
}

template <typename Write>
std::vector<Nid> PstStore::WriteBatch(const Batch& batch, std::size_t count, Write&& write) {
  ReadFolder(batch.folder);  // throws kNotFound before anything is written
  PendingCounts pending;
  std::vector<Nid> written;
  try {
    for (std::size_t i = 0; i < count; ++i) written.push_back(write(i, pending));
    CommitMessages(batch, pending);
  } catch (...) {
    // The rows added since the last commit must not reach a later one.
    DropCachedContents(batch.folder);
    throw;
  }
  return written;
}

Nid PstStore::CopyMessage(const Store& source, Nid message, Nid target_folder,
                          const MessageEdits& edits) {
  const Nid messages[] = {message};
  return CopyMessages(source, messages, target_folder, edits).front();
}

std::vector<Nid> PstStore::CopyMessages(const Store& source, std::span<const Nid> messages,
                                        Nid target_folder, const MessageEdits& edits) {
  // Each run of messages of one kind (normal or associated) is one batch.
  std::vector<Nid> written;
  for (std::size_t first = 0; first < messages.size();) {
    const Batch batch{target_folder, &KindOf(messages[first])};
    std::size_t end = first;
    while (end < messages.size() && &KindOf(messages[end]) == batch.kind) ++end;
    auto copies = WriteBatch(batch, end - first, [&](std::size_t i, PendingCounts& pending) {
      return PutMessage(source.ReadMessage(messages[first + i]), batch, edits, pending);
    });
    written.insert(written.end(), copies.begin(), copies.end());
    first = end;
  }
  return written;
}

Nid PstStore::AddMessage(Nid target_folder, const MessageEdits& edits) {
  MessageEdits complete = edits;
  if (!complete.message_class) complete.message_class = u"IPM.Note";
  const Batch batch{target_folder, &kNormalMessages};
  return WriteBatch(batch, 1,
                    [&](std::size_t, PendingCounts& pending) {
                      return PutMessage(MessageContent{}, batch, complete, pending);
                    })
      .front();
}

std::vector<Nid> PstStore::WriteMessages(Nid target_folder, std::vector<MessageContent> contents) {
  const Batch batch{target_folder, &kNormalMessages};
  return WriteBatch(batch, contents.size(), [&](std::size_t i, PendingCounts& pending) {
    return PutMessage(std::move(contents[i]), batch, {}, pending);
  });
}

}  // namespace pst::messaging
