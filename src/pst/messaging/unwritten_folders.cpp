/*
 * Holds folders added but not yet written, keyed by id in held_ and indexed as (parent, id) pairs
 * in by_parent_. MarkWritten moves a folder into written_since_commit_ before it is written.
 * Committed clears that map and the since_commit flags, while RolledBack returns that map to held_
 * and then drops each folder added since the last commit.
 */
#include "pst/messaging/unwritten_folders.h"

#include <cassert>

#include "pst/messaging/folder_writer.h"
#include "pst/messaging/property_tags.h"

namespace pst::messaging {

const UnwrittenFolders::Folder* UnwrittenFolders::Find(Nid folder) const {
  const auto found = held_.find(folder);
  return found == held_.end() ? nullptr : &found->second;
}

std::optional<FolderInfo> UnwrittenFolders::Info(Nid folder, std::uint32_t code_page) const {
  const Folder* held = Find(folder);
  if (!held) return std::nullopt;
  FolderInfo info;
  info.nid = folder;
  for (const auto& value : held->properties) {
    if (value.id() == id::kDisplayName) info.name = value.AsString(code_page);
    if (value.id() == id::kContainerClass) info.container_class = value.AsString(code_page);
  }
  info.subfolder_count = static_cast<std::uint32_t>(Subfolders(folder).size());
  return info;
}

std::vector<Nid> UnwrittenFolders::Subfolders(Nid parent) const {
  std::vector<Nid> subfolders;
  // Starting at (parent, 0), the lowest pair for that parent, the walk yields its children in
  // ascending id and stops at the next parent.
  for (auto it = by_parent_.lower_bound({parent, 0}); it != by_parent_.end() && it->first == parent;
       ++it)
    subfolders.push_back(it->second);
  return subfolders;
}

void UnwrittenFolders::Add(Nid folder, Nid parent, std::vector<ltp::PropertyValue> properties,
                           bool lost_characters) {
  held_.emplace(folder, Folder{parent, std::move(properties), true, lost_characters});
  by_parent_.emplace(parent, folder);
}

bool UnwrittenFolders::SetValues(Nid folder, std::vector<ltp::PropertyValue> values,
                                 bool lost_characters) {
  Folder& held = held_.at(folder);
  SetFolderValues(held.properties, std::move(values));
  const bool lost_before = held.lost_characters;
  held.lost_characters = lost_before || lost_characters;
  // Returning the old flag lets the caller count a folder's lost characters once: true followed by
  // false stays true and reports true.
  return lost_before;
}

bool UnwrittenFolders::Drop(Nid folder) {
  const auto taken = held_.extract(folder);
  if (taken) by_parent_.erase({taken.mapped().parent, folder});
  return !taken.empty();
}

const UnwrittenFolders::Folder& UnwrittenFolders::MarkWritten(Nid folder) {
  auto taken = held_.extract(folder);
  assert(taken);
  by_parent_.erase({taken.mapped().parent, folder});
  // insert takes the node itself, so the returned reference points at the folder now held in
  // written_since_commit_.
  return written_since_commit_.insert(std::move(taken)).position->second;
}

void UnwrittenFolders::Committed() {
  for (auto& [nid, folder] : held_) folder.since_commit = false;
  written_since_commit_.clear();
}

void UnwrittenFolders::RolledBack() {
  held_.merge(written_since_commit_);
  // Folders added before the last commit survive, since Committed cleared their flag; by_parent_
  // is then rebuilt from what remains.
  std::erase_if(held_, [](const auto& entry) { return entry.second.since_commit; });
  by_parent_.clear();
  for (const auto& [nid, folder] : held_) by_parent_.emplace(folder.parent, nid);
}

}  // namespace pst::messaging
