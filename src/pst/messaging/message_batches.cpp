/*
 * Adds built messages to a folder's open batch and closes batches. Add writes each message's node
 * at once and hands its row cells and read state to the OpenBatch, opening it for the batch or
 * closing another first. Close writes the name map if messages added names, then the folder's
 * table, and raises the folder's count properties by what the batch added. RolledBack drops the
 * open batch and the cached build targets without writing anything.
 */
#include "pst/messaging/message_batches.h"

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

// Read bit of PidTagMessageFlags, passed to the batch as the message's read state.
constexpr std::int32_t kFlagRead = 0x1;

}  // namespace

const std::vector<ltp::ColumnDescriptor>* MessageBatches::OpenColumns(const Batch& batch) const {
  return open_ && open_->batch() == batch ? &open_->columns() : nullptr;
}

std::span<const Nid> MessageBatches::Unsaved(Nid folder, ndb::NidType table) const {
  // Folder and table type must both match; another table type of the same folder is not this
  // batch's.
  if (!open_ || open_->batch().folder != folder || open_->batch().kind->table_type != table)
    return {};
  return open_->added();
}

Nid MessageBatches::Add(BuiltMessage built, const Batch& batch) {
  // A message for another batch closes the open one first, which keeps at most one batch open.
  if (open_ && open_->batch() != batch) Close();
  if (!open_) open_.emplace(database_, batch);
  const Nid nid = database_.AllocateNid(batch.kind->message_type);
  {
    WrittenOnce once(database_);
    PutNodeContent(database_, nid, batch.folder, std::move(built.content));
  }
  bool read = false;
  for (const auto& value : built.properties)
    if (value.id() == id::kMessageFlags) read = value.AsInt32() & kFlagRead;
  StringConversion strings(built.code_page, code_page_);
  open_->Add(nid, CellsFor(open_->columns(), std::move(built.properties), strings), read);
  // A message counts once, whether its build, its row conversion or both replaced characters.
  if (built.lost_characters || strings.replaced_characters()) ++messages_with_lost_characters_;
  return nid;
}

void MessageBatches::Close() {
  if (names_.changed()) {
    PutNodeContent(database_, kNameToIdMapNid, 0, names_.Build(ToLtpFormat(database_.format())));
    names_.MarkSaved();
  }
  // The name map is written even when no batch is open.
  if (!open_) return;
  OpenBatch open = std::move(*open_);
  // open_ is emptied before the writes, so a write that throws leaves no batch to close again.
  open_.reset();
  const Batch& batch = open.batch();
  const Nid table_nid = WithType(batch.folder, batch.kind->table_type);
  PutNodeContent(database_, table_nid, database_.GetNode(table_nid).parent_nid, open.BuildTable());
  auto folder_node = DatabaseNode::Open(database_, batch.folder);
  ltp::PropertyContext properties(*folder_node);
  // Adds to the stored count, a missing one taken as 0: a folder holding 5 with a batch of 3 gets
  // 8.
  auto count = [&](std::uint16_t property, std::int32_t added) {
    auto value = properties.Get(property);
    return ltp::PropertyValue::Int32(ltp::MakeTag(property, ltp::PropType::kInt32),
                                     (value ? value->AsInt32() : 0) + added);
  };
  std::vector<ltp::PropertyValue> counts = {
      count(batch.kind->count_id, static_cast<std::int32_t>(open.added().size()))};
  if (batch.kind->counts_unread) counts.push_back(count(id::kContentUnreadCount, open.unread()));
  // The folder node is released before FolderWrites sets properties on the same folder.
  folder_node.reset();
  folders_.SetProperties(batch.folder, counts);
}

void MessageBatches::RolledBack() {
  open_.reset();
  build_targets_.Forget();
}

}  // namespace pst::messaging
