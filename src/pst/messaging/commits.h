#pragma once

// A store's commits and rollbacks. A commit closes the open batch and makes
// the file's changes its committed state, when CommitPacing says one is due
// or the store asks; a rollback takes the file, the unwritten folders, the
// names and the batches back to the last commit together, so none of them
// holds what the others gave back.

#include "pst/messaging/commit_pacing.h"
#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_batches.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: added() holds exactly when a folder or message was added since
// the last commit or rollback.
class Commits {
 public:
  Commits(ndb::Database& database, FolderWrites& folders, MessageBatches& batches, NameIdMap& names)
      : database_(database), folders_(folders), batches_(batches), names_(names) {}

  // A folder or message was added (a delete commits it first, see
  // PstStore::DeleteFolder).
  void Added() { added_ = true; }
  bool added() const { return added_; }

  void Commit();
  void CommitIfDue();
  void RollBack();

 private:
  ndb::Database& database_;
  FolderWrites& folders_;
  MessageBatches& batches_;
  NameIdMap& names_;
  bool added_ = false;
  CommitPacing pacing_;
};

}  // namespace pst::messaging
