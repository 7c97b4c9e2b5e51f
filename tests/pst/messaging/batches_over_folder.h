#pragma once

// A store's message batches over a new file with one folder, for tests of
// the parts a store writes messages through.

#include <filesystem>
#include <memory>

#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_batches.h"

namespace pst::messaging {

struct BatchesOverFolder {
  BatchesOverFolder(const std::filesystem::path& path, Format format);
  // Adds a message built for the folder's contents table.
  void Add(MessageContent content, const MessageEdits& edits = {});

  Nid folder = 0;
  std::unique_ptr<ndb::Database> database;
  FolderWrites folder_writes{*database, kDefaultCodePage};
  NameIdMap names;
  MessageBatches batches{*database, kDefaultCodePage, folder_writes, names};
};

}  // namespace pst::messaging
