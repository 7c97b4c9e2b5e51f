#pragma once

// The Store of messaging.h over one PST file: reads go straight to the node
// database; writes rebuild the nodes they touch and commit before returning.
// Used by one thread at a time.

#include <memory>
#include <optional>

#include "pst/ltp/ltp.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

// Where messages of one kind live in a folder and which count tracks them.
struct MessageKind {
  ndb::NidType message_type;
  ndb::NidType table_type;
  std::uint16_t count_id;  // PidTagContentCount or PidTagAssociatedContentCount
  bool counts_unread;      // PidTagContentUnreadCount counts normal messages only
};
extern const MessageKind kNormalMessages;
extern const MessageKind kAssociatedMessages;

class PstStore : public Store {
 public:
  // Requires: the database holds a message store and a name-to-id map.
  explicit PstStore(std::unique_ptr<ndb::Database> database);

  Format format() const override { return database_->format(); }
  Encryption encryption() const override { return database_->encryption(); }
  std::u16string display_name() const override { return properties_.display_name; }
  bool has_password() const override { return properties_.password_crc != 0; }
  Nid root_folder() const override { return properties_.ipm_subtree; }
  std::uint32_t password_crc() const { return properties_.password_crc; }

  FolderInfo ReadFolder(Nid folder) const override;
  std::vector<Nid> Subfolders(Nid folder) const override;
  std::vector<Nid> Messages(Nid folder) const override;
  std::vector<Nid> AssociatedMessages(Nid folder) const override;
  MessageInfo ReadMessageInfo(Nid message) const override;
  MessageContent ReadMessage(Nid message) const override;

  Nid AddFolder(Nid parent, std::u16string_view name, std::u16string_view container_class) override;
  void DeleteFolder(Nid folder) override;
  Nid CopyMessage(const Store& source, Nid message, Nid target_folder,
                  const MessageEdits& edits) override;
  std::vector<Nid> CopyMessages(const Store& source, std::span<const Nid> messages,
                                Nid target_folder, const MessageEdits& edits) override;
  Nid AddMessage(Nid target_folder, const MessageEdits& edits) override;
  std::vector<Nid> WriteMessages(Nid target_folder, std::vector<MessageContent> contents) override;

  const ndb::Database& database() const { return *database_; }
  const NameIdMap& names() const { return names_; }

 private:
  std::unique_ptr<ltp::NodeSource> Node(Nid nid) const;
  std::vector<Nid> TableRows(Nid folder, ndb::NidType table) const;
  // Messages written to a folder since its last commit.
  struct PendingCounts {
    std::int32_t items = 0;
    std::int32_t unread = 0;
  };
  // Messages of one kind written to one folder and committed together.
  struct Batch {
    Nid folder;
    const MessageKind* kind;
  };
  // Writes messages with write(index, pending), then commits them together.
  template <typename Write>
  std::vector<Nid> WriteBatch(const Batch& batch, std::size_t count, Write&& write);
  // Writes a message's node and its table row, uncommitted.
  Nid PutMessage(MessageContent content, const Batch& batch, const MessageEdits& edits,
                 PendingCounts& pending);
  // Writes the batch's table and the folder's counts, then commits.
  void CommitMessages(const Batch& batch, const PendingCounts& pending);
  ltp::TableContextBuilder& ContentsTable(Nid table_nid);
  void DropCachedContents(Nid folder);
  // Sets folder properties, mirrored in the parent's hierarchy table row.
  void SetFolderProperties(Nid folder, std::span<const ltp::PropertyValue> values);
  void SaveNames();
  ltp::FileFormat ltp_format() const;

  std::unique_ptr<ndb::Database> database_;
  StoreProperties properties_;
  NameIdMap names_;
  // The contents (or associated contents) table being filled, kept so each
  // batch does not reload it.
  // One folder's only: copies fill one folder at a time, and memory stays
  // bounded by the largest folder rather than the whole file.
  struct CachedContents {
    Nid table_nid;
    ltp::TableContextBuilder table;
  };
  std::optional<CachedContents> contents_table_;
};

}  // namespace pst::messaging
