#pragma once

// A store's writes to its folder tree. An added folder is held (see
// UnwrittenFolders) until it is written out, with the folders above it,
// into its parent's hierarchy table. Nothing here commits: the store
// commits, and rolls back both the file and unwritten() together.

#include <cstdint>
#include <span>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/unwritten_folders.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Invariant: a written folder is a row of its parent's hierarchy table, after
// the siblings added before it, and the parent says it has subfolders while
// that table has rows; a folder held is in no table and has no node.
class FolderWrites {
 public:
  FolderWrites(ndb::Database& database, std::uint32_t code_page)
      : database_(database), code_page_(code_page) {}

  const UnwrittenFolders& unwritten() const { return unwritten_; }
  UnwrittenFolders& unwritten() { return unwritten_; }

  // Folders whose text lost a character to the code page, rolled back or
  // not: the count says what the job met.
  std::uint64_t folders_with_lost_characters() const { return folders_with_lost_characters_; }
  void CountLostCharacters() { ++folders_with_lost_characters_; }

  // Sets a written folder's properties, mirrored in its parent's hierarchy
  // table row.
  void SetProperties(Nid folder, std::span<const ltp::PropertyValue> values);
  // Writes the folder if it is unwritten, with the folders above it and its
  // siblings added before it: each parent's table lists its subfolders in
  // the order they were added.
  void WriteOut(Nid folder);
  void WriteOutAll();
  // Removes a written folder, empty but for its associated messages, which
  // go with it.
  void Delete(Nid folder, std::span<const Nid> associated_messages);

 private:
  // Writes an unwritten folder whose parent is written.
  void Write(Nid folder);
  std::unique_ptr<ltp::NodeSource> Node(Nid nid) const;
  ltp::FileFormat format() const;
  // Puts the hierarchy table back in its node.
  void PutHierarchy(Nid hierarchy_nid, ltp::TableContextBuilder& hierarchy);

  ndb::Database& database_;
  std::uint32_t code_page_;
  UnwrittenFolders unwritten_;
  std::uint64_t folders_with_lost_characters_ = 0;
};

}  // namespace pst::messaging
