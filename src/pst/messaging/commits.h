#pragma once

// A store's commits and rollbacks. A commit closes the open batch and makes
// the file's changes its committed state, when CommitPacing says one is due
// or the store asks; a rollback takes the file, the unwritten folders, the
// names and the batches back to the last commit together, so none of them
// holds what the others gave back. Every write to the file goes through
// Guarded, which rolls back when it fails.

#include <string>
#include <type_traits>

#include "pst/messaging/commit_pacing.h"
#include "pst/messaging/copy_reader.h"
#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_batches.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: added() holds exactly when a folder or message was added since
// the last commit or rollback.
class Commits {
 public:
  // `reader` is told before each write (see CopyReader::BeforeWrite).
  Commits(ndb::Database& database, FolderWrites& folders, MessageBatches& batches, NameIdMap& names,
          CopyReader& reader)
      : database_(database), folders_(folders), batches_(batches), names_(names), reader_(reader) {}

  // A folder or message was added (a delete commits it first, see
  // PstStore::DeleteFolder).
  void Added() { added_ = true; }
  bool added() const { return added_; }

  void Commit();
  void CommitIfDue();
  void RollBack();
  // Runs a write; on failure drops everything since the last commit and
  // rethrows, saying so. Commits afterwards when enough work has piled up.
  template <typename Write>
  auto Guarded(Write&& write) -> decltype(write());

 private:
  ndb::Database& database_;
  FolderWrites& folders_;
  MessageBatches& batches_;
  NameIdMap& names_;
  CopyReader& reader_;
  bool added_ = false;
  CommitPacing pacing_;
};

template <typename Write>
auto Commits::Guarded(Write&& write) -> decltype(write()) {
  reader_.BeforeWrite();
  try {
    if constexpr (std::is_void_v<decltype(write())>) {
      write();
      CommitIfDue();
    } else {
      auto result = write();
      CommitIfDue();
      return result;
    }
  } catch (const Error& error) {
    // Half of a message, or a table row without its message, must never reach
    // a later commit: everything since the last one goes.
    RollBack();
    throw Error(error.kind(), std::string(error.what()) +
                                  "; everything written since the file was last committed "
                                  "was discarded");
  } catch (...) {
    RollBack();
    throw;
  }
}

}  // namespace pst::messaging
