/*
 * Opens a store and checks its password, then answers folder and message reads by merging the node
 * database with what is still in memory: folders not yet written (folders_) and rows waiting in a
 * batch (batches_). Message reads go through reader_. Publish, or the destructor, gives a new file
 * its path or removes it. A refused flush still lets a kept-partial file publish its last commit
 * before the lost write is thrown.
 */
#include "pst/messaging/pst_store.h"

#include <utility>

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
  // A store with no password has a CRC of 0 (see has_password), so any password opens it;
  // otherwise the given one is hashed in the store's code page and must match.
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

void RefuseSourceFile(const std::filesystem::path& path, std::span<const Store* const> sources) {
  for (const Store* source : sources) {
    if (source->IsFile(path))
      throw Error(ErrorKind::kUnsupported,
                  path.string() + " is the file being copied from: write to another file");
  }
}

PstStore::PstStore(std::unique_ptr<ndb::Database> database, std::uint32_t code_page,
                   std::optional<Unpublished> unpublished)
    : database_(std::move(database)), code_page_(code_page), unpublished_(std::move(unpublished)) {
  // Read once, here: later lookups use properties_ and names_.
  auto store_node = Node(kMessageStoreNid);
  properties_ = ReadStoreProperties(ltp::PropertyContext(*store_node), code_page_);
  auto map_node = Node(kNameToIdMapNid);
  names_ = NameIdMap::Read(ltp::PropertyContext(*map_node));
}

std::unique_ptr<ltp::NodeSource> PstStore::Node(Nid nid) const {
  return DatabaseNode::Open(*database_, nid);
}

PstStore::~PstStore() {
  reader_.StopReadingAhead();
  try {
    // An all-or-nothing file still unpublished here never got through Publish, so it is removed
    // without a last flush.
    if (unpublished_ && unpublished_->completion == Completion::kAllOrNothing) {
      database_->Unlink();  // a copy that did not finish leaves nothing behind
      return;
    }
    Publish();
  } catch (const Error&) {
    // A destructor cannot report: callers that must know publish first. A
    // file not published is not left behind under a hidden name.
    if (unpublished_) database_->Unlink();
  }
}

void PstStore::Publish() {
  std::optional<Error> lost;  // what this last flush could not write
  try {
    Flush();
  } catch (const Error& error) {
    // Only a write the disk refused is held, to be thrown after publishing; any other failure
    // propagates at once and leaves unpublished_ set.
    if (!database_->refusal()) throw;
    lost = error;
  }
  // An existing file: what the flush wrote is synced before a refused write is reported.
  if (!unpublished_) {
    database_->Sync();
    if (lost) throw *lost;
    return;
  }
  // Checked again at publish time, before the file takes the path.
  RefuseSourceFile(unpublished_->path, unpublished_->sources);
  const bool all_or_nothing = unpublished_->completion == Completion::kAllOrNothing;
  if (all_or_nothing) {
    if (auto refusal = database_->refusal()) throw *refusal;  // incomplete: removed on close
  }
  // Published, removed, or kept under the name it has: never tried again.
  const std::filesystem::path path = std::exchange(unpublished_, std::nullopt)->path;
  database_->MoveTo(path, all_or_nothing);
  if (lost) throw *lost;
}

FolderInfo PstStore::ReadFolder(Nid folder) const {
  // A folder held in memory answers from there, counts included, without opening nodes.
  if (auto info = folders_.unwritten().Info(folder, code_page_)) return std::move(*info);
  auto node = Node(folder);
  auto hierarchy = Node(WithType(folder, NidType::kHierarchyTable));
  FolderInfo info = ReadFolderInfo(ltp::PropertyContext(*node), ltp::TableContext(*hierarchy),
                                   folder, code_page_);
  // Rows waiting in a batch are not yet in the contents table, and unwritten subfolders not in the
  // hierarchy table, so the stored counts are raised by both.
  info.item_count +=
      static_cast<std::uint32_t>(batches_.Unsaved(folder, kNormalMessages.table_type).size());
  info.subfolder_count +=
      static_cast<std::uint32_t>(folders_.unwritten().Subfolders(folder).size());
  return info;
}

std::vector<Nid> PstStore::TableRows(Nid folder, ndb::NidType table) const {
  // An unwritten folder has no table node to open, so it lists no rows.
  if (folders_.unwritten().Find(folder)) return {};
  auto node = Node(WithType(folder, table));
  std::vector<Nid> rows = RowIds(ltp::TableContext(*node));
  const auto unsaved = batches_.Unsaved(folder, table);
  rows.insert(rows.end(), unsaved.begin(), unsaved.end());
  return rows;
}

std::vector<Nid> PstStore::Subfolders(Nid folder) const {
  std::vector<Nid> rows = TableRows(folder, NidType::kHierarchyTable);
  // A damaged table may list the folder itself or one above it: every walk
  // down the tree would then go round without end, so those rows are left out.
  const std::set<Nid> above = FolderAndAncestors(folder);
  std::erase_if(rows, [&](Nid row) { return above.count(row) != 0; });
  // Subfolders held in memory come after the check, since they were not read from a table on disk.
  const std::vector<Nid> unwritten = folders_.unwritten().Subfolders(folder);
  rows.insert(rows.end(), unwritten.begin(), unwritten.end());
  return rows;
}

std::set<Nid> PstStore::FolderAndAncestors(Nid folder) const {
  std::set<Nid> chain;
  // Stops when a node is missing or an id comes round again; the root is its own parent, so its
  // second insert fails. E.g. folder F under root R: F, then R, then R again stops, giving {F, R}.
  for (std::optional<ndb::NodeEntry> node = database_->FindNode(folder);
       node && chain.insert(node->nid).second;)
    node = database_->FindNode(node->parent_nid);  // the root is its own parent
  return chain;
}

std::vector<Nid> PstStore::Messages(Nid folder) const {
  return TableRows(folder, NidType::kContentsTable);
}

std::size_t PstStore::MessageCount(Nid folder) const {
  if (folders_.unwritten().Find(folder)) return 0;
  auto node = Node(WithType(folder, NidType::kContentsTable));
  return ltp::TableContext(*node).RowCount() +
         batches_.Unsaved(folder, NidType::kContentsTable).size();
}

std::vector<Nid> PstStore::AssociatedMessages(Nid folder) const {
  return TableRows(folder, NidType::kAssocContentsTable);
}

std::vector<Property> PstStore::ReadFolderProperties(Nid folder) const {
  std::vector<ltp::PropertyValue> values;
  // Both sources go through the same conversion with the name map.
  if (const UnwrittenFolders::Folder* unwritten = folders_.unwritten().Find(folder)) {
    values = unwritten->properties;
  } else {
    auto node = Node(folder);
    values = ltp::PropertyContext(*node).ReadAll();
  }
  return ReadableFolderProperties(std::move(values), names_, code_page_);
}

MessageInfo PstStore::ReadMessageInfo(Nid message) const { return reader_.ReadInfo(message); }

MessageContent PstStore::ReadMessage(Nid message) const {
  return reader_.ReadContent(message, false);
}

MessageToWrite PstStore::ReadMessageFor(Nid message, const ContentUse& use) const {
  return reader_.ReadFor(message, use);
}

MessageContent PstStore::ReadMessageContentFor(Nid message) const {
  return reader_.ReadContent(message, true);
}

}  // namespace pst::messaging
