/*
 * Sets up a new store holding one folder, flushes it, and reopens the file as a bare ndb::Database
 * for the members that write messages. Add reads the columns of the folder's contents table as
 * they stand and builds the message for them, then hands it to the batches for that folder.
 */
#include "batches_over_folder.h"

#include "pst/messaging/folder.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"

namespace pst::messaging {
namespace {

Nid MakeStoreWithFolder(const std::filesystem::path& path, Format format) {
  auto store = Store::Create(path, {format, Encryption::kNone, u"S", u""});
  const Nid folder = store->AddFolder(store->root_folder(), u"F", u"");
  // Flushed so that the folder reaches the file before the database opens it.
  store->Flush();
  return folder;
}

}  // namespace

// Members are initialized in declaration order, so folder and database are ready before
// folder_writes and batches dereference database.
BatchesOverFolder::BatchesOverFolder(const std::filesystem::path& path, Format format)
    : folder(MakeStoreWithFolder(path, format)), database(ndb::Database::Open(path)) {}

void BatchesOverFolder::Add(MessageContent content, const MessageEdits& edits) {
  // The contents table is opened on every call, so each message is built for the table's current
  // columns.
  auto table = DatabaseNode::Open(*database, WithType(folder, NidType::kContentsTable));
  batches.Add(BuildMessage(std::move(content), edits, names, ToLtpFormat(database->format()),
                           kDefaultCodePage, ltp::TableContext(*table).columns()),
              {folder, &kNormalMessages});
}

}  // namespace pst::messaging
