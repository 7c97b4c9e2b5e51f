#pragma once

// Folders added to a store and not written yet. A folder is held until a
// message goes into it or below it, or the store flushes: a split makes
// every folder of its source in each new file and then deletes those it
// left empty, which then costs nothing.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"

namespace pst::messaging {

// Invariant: every folder held is indexed under its parent; a folder is
// held or written since the last commit, never both. A rollback makes those
// written since unwritten again and drops those added since, as it does
// their ids.
class UnwrittenFolders {
 public:
  struct Folder {
    Nid parent;
    std::vector<ltp::PropertyValue> properties;
    bool since_commit = true;      // added since the last commit
    bool lost_characters = false;  // counted among the store's folders that did
  };

  bool empty() const { return held_.empty(); }
  const Folder* Find(Nid folder) const;
  // As a written folder reads, its names through the file's code page.
  std::optional<FolderInfo> Info(Nid folder, std::uint32_t code_page) const;
  // In the order they were added.
  std::vector<Nid> Subfolders(Nid parent) const;
  // The one added first, whose parent is written: each is added after its
  // parent. Requires: !empty().
  Nid First() const { return held_.begin()->first; }

  void Add(Nid folder, Nid parent, std::vector<ltp::PropertyValue> properties,
           bool lost_characters = false);
  // Sets these values of a folder held, replacing those of the same ids, and
  // notes whether its text lost characters; whether it had before.
  // Requires: Find(folder).
  bool SetValues(Nid folder, std::vector<ltp::PropertyValue> values, bool lost_characters);
  // Drops a folder deleted before it was written, never to come back;
  // whether it was held.
  bool Drop(Nid folder);
  // Moves a folder held among those written since the last commit before it
  // is written: should the writing fail, the rollback finds it there.
  const Folder& MarkWritten(Nid folder);
  void Committed();
  void RolledBack();

 private:
  std::map<Nid, Folder> held_;  // by id, which is the order they were added in
  // The same, as (parent, id): listing a folder's subfolders must not walk
  // them all, as a split adds the whole tree to every new file.
  std::set<std::pair<Nid, Nid>> by_parent_;
  std::map<Nid, Folder> written_since_commit_;
};

}  // namespace pst::messaging
