#pragma once

// The Store of messaging.h over one PST file: reads go straight to the node
// database; writes rebuild the nodes they touch and commit before returning.
// Used by one thread at a time.

#include <map>
#include <memory>

#include "pst/ltp/ltp.h"
#include "pst/messaging/message_store.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/name_id_map.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {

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
  MessageInfo ReadMessageInfo(Nid message) const override;
  MessageContent ReadMessage(Nid message) const override;

  Nid AddFolder(Nid parent, std::u16string_view name,
                std::u16string_view container_class) override;
  void DeleteFolder(Nid folder) override;
  Nid CopyMessage(const Store& source, Nid message, Nid target_folder,
                  const MessageEdits& edits) override;
  Nid AddMessage(Nid target_folder, const MessageEdits& edits) override;
  Nid WriteMessage(Nid target_folder, MessageContent content) override;

  const ndb::Database& database() const { return *database_; }
  const NameIdMap& names() const { return names_; }

 private:
  std::unique_ptr<ltp::NodeSource> Node(Nid nid) const;
  std::vector<Nid> TableRows(Nid folder, ndb::NidType table) const;
  Nid WriteEditedMessage(MessageContent content, Nid target_folder,
                         const MessageEdits& edits);
  void AddContentsRow(Nid folder, Nid message, const std::vector<ltp::PropertyValue>& cells);
  // Sets folder properties, mirrored in the parent's hierarchy table row.
  void SetFolderProperties(Nid folder, std::span<const ltp::PropertyValue> values);
  void SaveNames();
  ltp::FileFormat ltp_format() const;

  std::unique_ptr<ndb::Database> database_;
  StoreProperties properties_;
  NameIdMap names_;
  // Contents tables being filled, kept so each message does not reload its table.
  std::map<Nid, ltp::TableContextBuilder> contents_tables_;
};

}  // namespace pst::messaging
