#pragma once

// The Store of messaging.h over one PST file: reads go straight to the node
// database; writes rebuild the nodes they touch and are committed in batches.
//
// Commits are deferred: messages written one at a time pile up as rows to add
// to the folder's contents table, which is written out, with the folder's
// counts, only when the batch ends (another folder is written, a commit
// comes; see MessageBatches, written through MessageWrites). Adding rows
// rewrites only the table's last blocks, so a batch costs the same in a
// folder of any size. A commit follows once enough work has accumulated
// (see Commits), and at Flush and on close.
// An added folder is held in memory until a message goes into it or below it,
// or the store flushes (see FolderWrites).
// The file on disk is always a committed state: a process killed mid-job loses
// at most the writes since the last commit. A failed write rolls back, in
// memory, to the last commit, so no half-written message reaches a later one.
// Once the disk has refused a write, or the file reached its format's size
// limit, every later message fails at once (see ndb::Database::refusal).
// Used by one thread at a time. A store only read reads ahead for a walk
// down a folder's messages, a copy or a filter reading their facts (see
// CopyReader), on threads of its own, each through its own database of
// the file.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "pst/ltp/ltp.h"
#include "pst/messaging/commits.h"
#include "pst/messaging/copy_reader.h"
#include "pst/messaging/folder_writes.h"
#include "pst/messaging/message_batches.h"
#include "pst/messaging/message_read_ahead.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/message_writes.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Refuses, before anything is written, a new file's path that names one of
// the sources' files.
void RefuseSourceFile(const std::filesystem::path& path, std::span<const Store* const> sources);

class PstStore : public Store {
 public:
  // A new file that has not taken its path yet (see Completion).
  struct Unpublished {
    std::filesystem::path path;
    Completion completion;
    std::vector<const Store*> sources;
  };

  // Requires: the database holds a message store and a name-to-id map.
  // code_page: see CreateOptions.
  PstStore(std::unique_ptr<ndb::Database> database, std::uint32_t code_page,
           std::optional<Unpublished> unpublished = std::nullopt);
  // Commits what is pending and publishes a new file kept partial, or removes
  // a new file that was to be all or nothing; a new file that cannot be
  // published is removed too.
  ~PstStore() override;

  Format format() const override { return database_->format(); }
  Encryption encryption() const override { return database_->encryption(); }
  std::u16string display_name() const override { return properties_.display_name; }
  bool has_password() const override { return properties_.password_crc != 0; }
  bool IsFile(const std::filesystem::path& path) const override {
    return database_->IsSameFile(path);
  }
  Nid root_folder() const override { return properties_.ipm_subtree; }
  std::uint32_t password_crc() const { return properties_.password_crc; }

  FolderInfo ReadFolder(Nid folder) const override;
  std::vector<Nid> Subfolders(Nid folder) const override;
  std::vector<Nid> Messages(Nid folder) const override;
  std::size_t MessageCount(Nid folder) const override;
  std::vector<Nid> AssociatedMessages(Nid folder) const override;
  std::vector<Property> ReadFolderProperties(Nid folder) const override;
  MessageInfo ReadMessageInfo(Nid message) const override;
  MessageContent ReadMessage(Nid message) const override;
  // ReadMessage for a copy, for `use` (see MessageWrites::CopyUse): large
  // binary and string values come as their data trees (Property::stored),
  // unread. Read ahead, the message comes built for the target when it could
  // be, and, where the target's file does not take this one's blocks as they
  // are stored, those of its values that fit a budget come decoded.
  MessageToWrite ReadMessageFor(Nid message, const ContentUse& use) const;
  // ReadMessageFor unbuilt, read here and now.
  MessageContent ReadMessageContentFor(Nid message) const;

  Nid AddFolder(Nid parent, std::u16string_view name, std::u16string_view container_class) override;
  void WriteFolderProperties(Nid folder, std::vector<Property> properties) override;
  void DeleteFolder(Nid folder) override;
  Nid CopyMessage(const Store& source, Nid message, Nid target_folder,
                  const MessageEdits& edits) override;
  std::vector<Nid> CopyMessages(const Store& source, std::span<const Nid> messages,
                                Nid target_folder, const MessageEdits& edits) override;
  Nid AddMessage(Nid target_folder, const MessageEdits& edits) override;
  std::vector<Nid> WriteMessages(Nid target_folder, std::vector<MessageContent> contents) override;
  std::vector<Nid> WriteAssociatedMessages(Nid target_folder,
                                           std::vector<MessageContent> contents) override;
  void Flush() override;
  std::uint64_t messages_with_lost_characters() const override {
    return batches_.messages_with_lost_characters();
  }
  std::uint64_t folders_with_lost_characters() const override {
    return folders_.folders_with_lost_characters();
  }
  // Once writes are refused (see ndb::Database::refusal), a new file kept
  // partial is published with its last commit; one that was to be all or
  // nothing is removed. A new file whose last commit the disk does not hold
  // is removed.
  void Publish() override;
  std::uint64_t properties_left_out() const override { return messages_.properties_left_out(); }

  const ndb::Database& database() const { return *database_; }
  const NameIdMap& names() const { return names_; }

 private:
  std::unique_ptr<ltp::NodeSource> Node(Nid nid) const;
  std::vector<Nid> TableRows(Nid folder, ndb::NidType table) const;
  // The folder and the folders above it, by their nodes' parents.
  std::set<Nid> FolderAndAncestors(Nid folder) const;
  ltp::FileFormat ltp_format() const;

  std::unique_ptr<ndb::Database> database_;
  std::uint32_t code_page_;
  std::optional<Unpublished> unpublished_;
  StoreProperties properties_;
  NameIdMap names_;
  mutable CopyReader reader_{*database_, names_, code_page_};
  FolderWrites folders_{*database_, code_page_};
  // Rolled back with names_: messages built ahead may hold ids it gave back.
  MessageBatches batches_{*database_, code_page_, folders_, names_};
  Commits commits_{*database_, folders_, batches_, names_, reader_};
  MessageWrites messages_{*database_, code_page_, names_,   reader_,
                          folders_,   batches_,   commits_, *this};
};

}  // namespace pst::messaging
