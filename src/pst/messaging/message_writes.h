#pragma once

// A store's writes of messages: each is built for its folder's table, then
// written into the open batch (see MessageBatches) under Commits::Guarded.
// Messages copied from a store of this engine come read for the target
// (see PstStore::ReadMessageFor); those from another are built here.

#include <cstdint>
#include <span>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/commits.h"
#include "pst/messaging/copy_reader.h"
#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_batches.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

class PstStore;

// Invariant: properties_left_out() counts the values left out of writes
// that succeeded, with the commit that fell due after them: a write rolled
// back, or whose source failed, adds nothing.
class MessageWrites {
 public:
  // Borrows the store's parts, which must outlive it; asks `store` for a
  // folder's facts, which refuses a missing folder.
  MessageWrites(ndb::Database& database, std::uint32_t code_page, NameIdMap& names,
                CopyReader& reader, FolderWrites& folders, MessageBatches& batches,
                Commits& commits, const Store& store)
      : database_(database),
        code_page_(code_page),
        names_(names),
        reader_(reader),
        folders_(folders),
        batches_(batches),
        commits_(commits),
        store_(store) {}

  // See Store::CopyMessages.
  std::vector<Nid> Copy(const Store& source, std::span<const Nid> messages, Nid target_folder,
                        const MessageEdits& edits);
  // See Store::AddMessage.
  Nid Add(Nid target_folder, const MessageEdits& edits);
  // Writes each content as a new message of the batch.
  std::vector<Nid> Write(const Batch& batch, std::vector<MessageContent> contents);

  std::uint64_t properties_left_out() const { return properties_left_out_; }
  // Values a folder's write left out, once it succeeded.
  void CountLeftOut(std::uint32_t left_out) { properties_left_out_ += left_out; }

 private:
  // Before messages go into the folder: a store whose writes are refused
  // (see ndb::Database::refusal) fails at once, before a source message is
  // read for nothing; an unwritten folder is written out (see
  // FolderWrites::WriteOut) under Guarded.
  void BeforeWritingInto(Nid folder);
  // Builds the message, then writes it as WriteBuilt does.
  Nid WriteMessage(const Batch& batch, MessageContent content, const MessageEdits& edits);
  // Writes a message built for the batch into it under Guarded; the
  // batch's folder was found building it (see RowColumns).
  Nid WriteBuilt(const Batch& batch, BuiltMessage built);
  // The columns of the batch's table. Throws kNotFound for a missing folder.
  std::vector<ltp::ColumnDescriptor> RowColumns(const Batch& batch) const;
  // What a message copied from `source` into the batch is read for.
  ContentUse CopyUse(const PstStore& source, const Batch& batch);

  ndb::Database& database_;
  std::uint32_t code_page_;
  NameIdMap& names_;
  CopyReader& reader_;
  FolderWrites& folders_;
  MessageBatches& batches_;
  Commits& commits_;
  const Store& store_;
  std::uint64_t properties_left_out_ = 0;
};

}  // namespace pst::messaging
