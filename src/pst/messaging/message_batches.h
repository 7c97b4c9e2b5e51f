#pragma once

// Messages written into a store's folders a batch at a time: each message's
// node is written at once, its table row and the folder's counts when its
// batch closes (see OpenBatch). Nothing here commits: the store commits, and
// on a rollback drops the open batch with the file's changes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/build_target_cache.h"
#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/open_batch.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: at most one batch is open, and each message it lists has its
// node written; its folder's stored table and counts lack them until Close.
class MessageBatches {
 public:
  // `names` is the store's map, which messages add names to as they are built.
  MessageBatches(ndb::Database& database, std::uint32_t code_page, FolderWrites& folders,
                 NameIdMap& names)
      : database_(database),
        code_page_(code_page),
        folders_(folders),
        names_(names),
        build_targets_(database.format(), code_page) {}

  // The open batch's columns, if `batch` is the one open.
  const std::vector<ltp::ColumnDescriptor>* OpenColumns(const Batch& batch) const;
  // Messages of the open batch that the folder's stored table lacks.
  std::span<const Nid> Unsaved(Nid folder, ndb::NidType table) const;
  // What messages are built for ahead for a table of these columns.
  std::shared_ptr<const BuildTarget> BuildTargetFor(
      std::span<const ltp::ColumnDescriptor> columns) {
    return build_targets_.For(columns);
  }
  std::shared_ptr<const NameIdMap> NamesCopy(const NameIdMap& names) {
    return build_targets_.NamesCopy(names);
  }

  // Messages added whose text lost a character to the code page, rolled
  // back or not: the count says what the job met.
  std::uint64_t messages_with_lost_characters() const { return messages_with_lost_characters_; }

  // Writes a message's node and adds its row to the batch, which it opens,
  // closing another.
  Nid Add(BuiltMessage built, const Batch& batch);
  // Writes the names messages took, then the open batch's table and the
  // folder's counts.
  void Close();
  // Drops the open batch and what was built ahead: messages built with the
  // names may hold ids the rollback gave back.
  void RolledBack();

 private:
  ndb::Database& database_;
  std::uint32_t code_page_;
  FolderWrites& folders_;
  NameIdMap& names_;
  std::optional<OpenBatch> open_;
  BuildTargetCache build_targets_;
  std::uint64_t messages_with_lost_characters_ = 0;
};

}  // namespace pst::messaging
