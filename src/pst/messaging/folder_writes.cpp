/*
 * Applies folder-tree changes to a store's database: it writes held folders into their parents'
 * hierarchy tables, updates a written folder's properties together with its row in the parent's
 * table, and deletes a folder with its tables. Write and Delete each load the parent's hierarchy
 * table into a builder, change it and put it back, then set the parent's subfolders flag through
 * SetProperties, which mirrors that flag into the grandparent's row. WriteOut recurses up to the
 * first written ancestor and then writes held folders downward, so each parent is written before
 * its child's row is added.
 */
#include "pst/messaging/folder_writes.h"

#include <algorithm>

#include "pst/messaging/folder_writer.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

ltp::PropertyValue SubfoldersProperty(bool has_subfolders) {
  return ltp::PropertyValue::Bool(ltp::MakeTag(id::kSubfolders, ltp::PropType::kBoolean),
                                  has_subfolders);
}

}  // namespace

std::unique_ptr<ltp::NodeSource> FolderWrites::Node(Nid nid) const {
  return DatabaseNode::Open(database_, nid);
}

ltp::FileFormat FolderWrites::format() const { return ToLtpFormat(database_.format()); }

void FolderWrites::PutHierarchy(Nid hierarchy_nid, ltp::TableContextBuilder& hierarchy) {
  PutNodeContent(database_, hierarchy_nid, database_.GetNode(hierarchy_nid).parent_nid,
                 hierarchy.Build());
}

void FolderWrites::SetProperties(Nid folder, std::span<const ltp::PropertyValue> values) {
  const ndb::NodeEntry entry = database_.GetNode(folder);
  {
    auto node = Node(folder);
    ltp::PropertyContext current(*node);
    // A folder that already says so is left as it is (its parent's row too):
    // adding a second subfolder, say, changes nothing.
    const bool unchanged = std::ranges::all_of(
        values, [&](const ltp::PropertyValue& value) { return current.Get(value.id()) == value; });
    if (unchanged) return;
    ltp::PropertyContextBuilder builder(format());
    // Existing values go in first so that the given values, set after them, replace those of the
    // same id.
    for (auto& value : current.ReadAll()) builder.Set(std::move(value));
    for (const auto& value : values) builder.Set(value);
    PutNodeContent(database_, folder, entry.parent_nid, builder.Build());
  }
  const Nid parent = entry.parent_nid;
  // The root is its own parent and has no row to mirror; a parent without a hierarchy table node
  // is skipped too.
  if (parent == folder || !database_.FindNode(WithType(parent, NidType::kHierarchyTable))) return;
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*node), format());
  StringConversion strings(code_page_, code_page_);
  // Only the columns the hierarchy table has are filled from values, and the table is put back
  // only when UpdateRow returns true.
  if (hierarchy.UpdateRow(folder, CellsFor(hierarchy.columns(), values, strings)))
    PutHierarchy(hierarchy_nid, hierarchy);
}

void FolderWrites::WriteOut(Nid folder) {
  const UnwrittenFolders::Folder* unwritten = unwritten_.Find(folder);
  if (!unwritten) return;
  const Nid parent = unwritten->parent;
  // Ancestors are written first; for an already written one, Find gives null and the call returns
  // at once.
  WriteOut(parent);
  // Siblings listed before the folder are written in the order Subfolders gives; the loop stops at
  // the folder, so later siblings stay held.
  for (Nid sibling : unwritten_.Subfolders(parent)) {
    Write(sibling);
    if (sibling == folder) return;
  }
}

void FolderWrites::WriteOutAll() {
  while (!unwritten_.empty()) Write(unwritten_.First());
}

void FolderWrites::Write(Nid folder) {
  const UnwrittenFolders::Folder& written = unwritten_.MarkWritten(folder);
  const Nid hierarchy_nid = WithType(written.parent, NidType::kHierarchyTable);
  auto hierarchy_node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*hierarchy_node), format());
  // The builder now holds the rows, so the node reading the old table is dropped before the writes
  // below.
  hierarchy_node.reset();
  // The new folder gets empty hierarchy, contents and associated contents tables.
  WriteFolderNodes(database_, folder, written.parent, written.properties, {}, code_page_);
  StringConversion strings(code_page_, code_page_);
  // Appending after the loaded rows keeps the parent's subfolders in the order they were written.
  hierarchy.AddRow(folder, CellsFor(hierarchy.columns(), written.properties, strings));
  PutHierarchy(hierarchy_nid, hierarchy);
  const ltp::PropertyValue has_subfolders[] = {SubfoldersProperty(true)};
  SetProperties(written.parent, has_subfolders);
}

void FolderWrites::Delete(Nid folder, std::span<const Nid> associated_messages) {
  // The parent is read before the folder's node is deleted.
  const Nid parent = database_.GetNode(folder).parent_nid;
  for (Nid message : associated_messages)
    if (database_.FindNode(message)) database_.DeleteNode(message);
  for (NidType type :
       {NidType::kHierarchyTable, NidType::kContentsTable, NidType::kAssocContentsTable}) {
    if (database_.FindNode(WithType(folder, type))) database_.DeleteNode(WithType(folder, type));
  }
  database_.DeleteNode(folder);
  const Nid hierarchy_nid = WithType(parent, NidType::kHierarchyTable);
  auto node = Node(hierarchy_nid);
  auto hierarchy = ltp::TableContextBuilder::Load(ltp::TableContext(*node), format());
  node.reset();
  // The parent's flag is set from the remaining rows even when no row was removed; for example,
  // deleting the last subfolder sets it to false.
  if (hierarchy.RemoveRow(folder)) PutHierarchy(hierarchy_nid, hierarchy);
  const ltp::PropertyValue has_subfolders[] = {SubfoldersProperty(hierarchy.RowCount() > 0)};
  SetProperties(parent, has_subfolders);
}

}  // namespace pst::messaging
