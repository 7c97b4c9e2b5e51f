#include "pst/messaging/pst_store.h"

#include "pst/ltp/text_encoding.h"
#include "pst/messaging/folder.h"
#include "pst/messaging/message.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"

namespace pst {

Store::~Store() = default;

std::unique_ptr<Store> Store::Open(const std::filesystem::path& path, std::u16string_view password,
                                   std::uint32_t code_page) {
  auto store = std::make_unique<messaging::PstStore>(ndb::Database::Open(path), code_page);
  if (store->has_password() && messaging::PasswordCrc(password, code_page) != store->password_crc())
    throw Error(ErrorKind::kWrongPassword,
                password.empty() ? "the store has a password: give it to open the file"
                                 : "wrong password for this store",
                At{.structure = path.string()});
  return store;
}

bool IsSupportedCodePage(std::uint32_t code_page) { return ltp::IsSupportedCodePage(code_page); }

}  // namespace pst

namespace pst::messaging {

PstStore::PstStore(std::unique_ptr<ndb::Database> database, std::uint32_t code_page)
    : database_(std::move(database)), code_page_(code_page) {
  auto store_node = Node(kMessageStoreNid);
  properties_ = ReadStoreProperties(ltp::PropertyContext(*store_node), code_page_);
  auto map_node = Node(kNameToIdMapNid);
  names_ = NameIdMap::Read(ltp::PropertyContext(*map_node));
}

std::unique_ptr<ltp::NodeSource> PstStore::Node(Nid nid) const {
  return DatabaseNode::Open(*database_, nid);
}

PstStore::~PstStore() {
  try {
    Flush();
  } catch (const Error&) {
    // A destructor cannot report; the file keeps its last commit, and callers
    // that must know flush first.
  }
}

FolderInfo PstStore::ReadFolder(Nid folder) const {
  auto node = Node(folder);
  auto hierarchy = Node(WithType(folder, NidType::kHierarchyTable));
  FolderInfo info = ReadFolderInfo(ltp::PropertyContext(*node), ltp::TableContext(*hierarchy),
                                   folder, code_page_);
  info.item_count += static_cast<std::uint32_t>(Unsaved(folder, kNormalMessages.table_type).size());
  return info;
}

std::span<const Nid> PstStore::Unsaved(Nid folder, ndb::NidType table) const {
  if (!open_batch_ || open_batch_->batch.folder != folder ||
      open_batch_->batch.kind->table_type != table)
    return {};
  return open_batch_->added;
}

std::vector<Nid> PstStore::TableRows(Nid folder, ndb::NidType table) const {
  auto node = Node(WithType(folder, table));
  std::vector<Nid> rows = RowIds(ltp::TableContext(*node));
  const auto unsaved = Unsaved(folder, table);
  rows.insert(rows.end(), unsaved.begin(), unsaved.end());
  return rows;
}

std::vector<Nid> PstStore::Subfolders(Nid folder) const {
  return TableRows(folder, NidType::kHierarchyTable);
}

std::vector<Nid> PstStore::Messages(Nid folder) const {
  return TableRows(folder, NidType::kContentsTable);
}

std::vector<Nid> PstStore::AssociatedMessages(Nid folder) const {
  return TableRows(folder, NidType::kAssocContentsTable);
}

const PstStore::OpenedMessage& PstStore::OpenMessage(Nid message) const {
  if (!opened_message_ || opened_message_->nid != message) {
    opened_message_.reset();  // a message that fails to open leaves nothing stale behind
    auto node = Node(message);
    auto properties = std::make_unique<ltp::PropertyContext>(*node);
    opened_message_.emplace(OpenedMessage{message, std::move(node), std::move(properties)});
  }
  return *opened_message_;
}

MessageInfo PstStore::ReadMessageInfo(Nid message) const {
  return messaging::ReadMessageInfo(*OpenMessage(message).properties, message, code_page_);
}

MessageContent PstStore::ReadMessage(Nid message) const {
  const OpenedMessage& opened = OpenMessage(message);
  return ReadMessageContent(*opened.node, *opened.properties, names_, code_page_);
}

}  // namespace pst::messaging
