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
  auto store_node = Node(kMessageStoreNid);
  properties_ = ReadStoreProperties(ltp::PropertyContext(*store_node), code_page_);
  auto map_node = Node(kNameToIdMapNid);
  names_ = NameIdMap::Read(ltp::PropertyContext(*map_node));
}

std::unique_ptr<ltp::NodeSource> PstStore::Node(Nid nid) const {
  return DatabaseNode::Open(*database_, nid);
}

PstStore::~PstStore() {
  read_ahead_.reset();
  try {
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
    if (!database_->refusal()) throw;
    lost = error;
  }
  if (!unpublished_) {
    database_->Sync();
    if (lost) throw *lost;
    return;
  }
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
  if (const UnwrittenFolder* unwritten = Unwritten(folder))
    return UnwrittenFolderInfo(folder, *unwritten);
  auto node = Node(folder);
  auto hierarchy = Node(WithType(folder, NidType::kHierarchyTable));
  FolderInfo info = ReadFolderInfo(ltp::PropertyContext(*node), ltp::TableContext(*hierarchy),
                                   folder, code_page_);
  info.item_count += static_cast<std::uint32_t>(Unsaved(folder, kNormalMessages.table_type).size());
  info.subfolder_count += static_cast<std::uint32_t>(UnwrittenSubfolders(folder).size());
  return info;
}

std::span<const Nid> PstStore::Unsaved(Nid folder, ndb::NidType table) const {
  if (!open_batch_ || open_batch_->batch.folder != folder ||
      open_batch_->batch.kind->table_type != table)
    return {};
  return open_batch_->added;
}

std::vector<Nid> PstStore::TableRows(Nid folder, ndb::NidType table) const {
  if (Unwritten(folder)) return {};
  auto node = Node(WithType(folder, table));
  std::vector<Nid> rows = RowIds(ltp::TableContext(*node));
  const auto unsaved = Unsaved(folder, table);
  rows.insert(rows.end(), unsaved.begin(), unsaved.end());
  return rows;
}

std::vector<Nid> PstStore::Subfolders(Nid folder) const {
  std::vector<Nid> rows = TableRows(folder, NidType::kHierarchyTable);
  // A damaged table may list the folder itself or one above it: every walk
  // down the tree would then go round without end, so those rows are left out.
  const std::set<Nid> above = FolderAndAncestors(folder);
  std::erase_if(rows, [&](Nid row) { return above.count(row) != 0; });
  const std::vector<Nid> unwritten = UnwrittenSubfolders(folder);
  rows.insert(rows.end(), unwritten.begin(), unwritten.end());
  return rows;
}

std::set<Nid> PstStore::FolderAndAncestors(Nid folder) const {
  std::set<Nid> chain;
  for (std::optional<ndb::NodeEntry> node = database_->FindNode(folder);
       node && chain.insert(node->nid).second;)
    node = database_->FindNode(node->parent_nid);  // the root is its own parent
  return chain;
}

std::vector<Nid> PstStore::Messages(Nid folder) const {
  return TableRows(folder, NidType::kContentsTable);
}

std::size_t PstStore::MessageCount(Nid folder) const {
  if (Unwritten(folder)) return 0;
  auto node = Node(WithType(folder, NidType::kContentsTable));
  return ltp::TableContext(*node).RowCount() + Unsaved(folder, NidType::kContentsTable).size();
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
  if (read_ahead_) {
    if (auto info = read_ahead_->Info(message)) return std::move(*info);
  }
  MessageInfo info =
      messaging::ReadMessageInfo(*OpenMessage(message).properties, message, code_page_);
  ReadAheadAfter(message, std::nullopt);
  return info;
}

MessageContent PstStore::ReadMessage(Nid message) const {
  const OpenedMessage& opened = OpenMessage(message);
  return ReadMessageContent(*opened.node, *opened.properties, names_, code_page_);
}

MessageToWrite PstStore::ReadMessageFor(Nid message, const ContentUse& use) const {
  if (read_ahead_) {
    if (auto content = read_ahead_->TakeContent(message, use)) return std::move(*content);
  }
  MessageContent content = ReadMessageContentFor(message);
  ReadAheadAfter(message, use);
  return content;
}

MessageContent PstStore::ReadMessageContentFor(Nid message) const {
  const OpenedMessage& opened = OpenMessage(message);
  return ReadMessageContent(*opened.node, *opened.properties, names_, code_page_, true);
}

namespace {

// The blocks of a message's values read as stored are read ahead too, up to
// this much of them (larger values are read as they are copied); or, for a
// copy into a file that does not take them, their values decoded.
constexpr std::uint64_t kStoredBlocksAhead = 4 << 20;

// Reads the blocks of `stored` ahead into `prefetched` when they fit the
// budget (see DataTree::PrefetchBlocks).
void ReadAheadWithin(const std::shared_ptr<const ndb::DataTree>& stored,
                     PrefetchedValue& prefetched, ndb::BlockMemory& memory, Encryption encryption,
                     std::uint64_t& budget) {
  if (!stored || stored->stored_size() > budget) return;
  budget -= stored->stored_size();
  prefetched.blocks = stored->PrefetchBlocks(memory, encryption);
}

// Calls visit(stored, prefetched, value) for each value of content that may
// come as stored (at any depth), recipients' aside.
template <typename Visit>
void ForEachStoredValue(MessageContent& content, const Visit& visit) {
  for (Property& property : content.properties)
    visit(property.stored, property.prefetched, property.value);
  for (AttachmentContent& attachment : content.attachments) {
    for (Property& property : attachment.properties)
      visit(property.stored, property.prefetched, property.value);
    visit(attachment.object_stored, attachment.object_prefetched, attachment.object_bytes);
    if (attachment.embedded) ForEachStoredValue(*attachment.embedded, visit);
  }
}

// Reads the blocks of content's values read as stored (at any depth), coded
// as a file of `encryption` stores them, while they fit the budget, which is
// what is left of it after.
void ReadStoredBlocks(MessageContent& content, ndb::BlockMemory& memory, Encryption encryption,
                      std::uint64_t& budget) {
  ForEachStoredValue(
      content, [&](const std::shared_ptr<const ndb::DataTree>& stored, PrefetchedValue& prefetched,
                   auto&) { ReadAheadWithin(stored, prefetched, memory, encryption, budget); });
}

void Decode(std::shared_ptr<const ndb::DataTree>& stored, std::vector<std::byte>& value) {
  value = stored->ReadAll();
  stored.reset();
}

// Decodes the values of recipients read as stored (at any depth) here, on
// the thread whose database read them: their rows need them.
void DecodeRecipients(MessageContent& content) {
  for (auto& row : content.recipients)
    for (Property& property : row)
      if (property.stored) Decode(property.stored, property.value);
  for (AttachmentContent& attachment : content.attachments)
    if (attachment.embedded) DecodeRecipients(*attachment.embedded);
}

// Decodes the other values of content read as stored (at any depth) while
// they fit the budget, which is what is left of it after; the larger ones
// stay data trees, to be read through `copying`, the database of the thread
// that writes them.
void DecodeAhead(MessageContent& content, const ndb::Database& copying, std::uint64_t& budget) {
  ForEachStoredValue(content, [&](std::shared_ptr<const ndb::DataTree>& stored, PrefetchedValue&,
                                  std::vector<std::byte>& value) {
    if (!stored) return;
    if (stored->size() > budget) {
      stored = std::make_shared<const ndb::DataTree>(stored->In(copying));
      return;
    }
    budget -= stored->size();
    Decode(stored, value);
  });
}

}  // namespace

std::pair<MessageRead, std::size_t> PstStore::ReadForCopy(
    const ndb::Database& database, Nid message, const std::optional<ContentUse>& use) const {
  MessageRead read;
  std::uint64_t budget = kStoredBlocksAhead;
  try {
    auto node = DatabaseNode::Open(database, message);
    const ltp::PropertyContext properties(*node);
    try {
      read.info = messaging::ReadMessageInfo(properties, message, code_page_);
    } catch (...) {
      read.info_error = std::current_exception();
    }
    if (!use) return {std::move(read), 0};
    MessageContent content = ReadMessageContent(*node, properties, names_, code_page_, true);
    DecodeRecipients(content);
    if (use->as_stored) {
      ReadStoredBlocks(content, block_memory_, use->encryption, budget);
    } else {
      std::uint64_t decode_budget = kStoredBlocksAhead;
      DecodeAhead(content, *database_, decode_budget);
    }
    std::optional<BuiltMessage> built;
    if (use->target && use->names) built = BuildAhead(content, *use->target, *use->names);
    read.content = built ? MessageToWrite(std::move(*built)) : MessageToWrite(std::move(content));
  } catch (...) {
    read.content.reset();
    read.content_error = std::current_exception();
    if (!read.info) read.info_error = read.content_error;
  }
  return {std::move(read), static_cast<std::size_t>(kStoredBlocksAhead - budget)};
}

std::optional<std::size_t> PstStore::ListingPosition(Nid message) const {
  try {
    const std::optional<ndb::NodeEntry> node = database_->FindNode(message);
    if (!node) return std::nullopt;
    const NidType table = ndb::TypeOf(message) == NidType::kAssocMessage
                              ? NidType::kAssocContentsTable
                              : NidType::kContentsTable;
    if (!copy_order_ || copy_order_->folder != node->parent_nid || copy_order_->table != table) {
      StopReadingAhead();  // it reads another listing
      copy_order_.reset();
      CopyOrder order{node->parent_nid,
                      table,
                      std::make_shared<const std::vector<Nid>>(TableRows(node->parent_nid, table)),
                      {}};
      for (std::size_t i = 0; i < order.listing->size(); ++i)
        order.positions.emplace((*order.listing)[i], i);
      copy_order_ = std::move(order);
    }
  } catch (const Error&) {
    return std::nullopt;  // a folder whose listing cannot be read is copied without reading ahead
  }
  const auto position = copy_order_->positions.find(message);
  if (position == copy_order_->positions.end()) return std::nullopt;
  return position->second;
}

bool PstStore::CopyOrder::InOrderAfter(std::size_t position) {
  if (position != last) {
    // The first message a folder lists starts a walk down it too.
    in_order = position == (last == SIZE_MAX ? 0 : last + 1);
    last = position;
  }
  return in_order;
}

void PstStore::ReadAheadAfter(Nid message, const std::optional<ContentUse>& use) const {
  // Only a file nobody writes to is read on other threads.
  if (database_->writable()) return;
  const std::optional<std::size_t> position = ListingPosition(message);
  if (!position || !copy_order_->InOrderAfter(*position) ||
      *position + 1 >= copy_order_->listing->size()) {
    StopReadingAhead();  // out of its order: it would read what is not asked for
    return;
  }
  if (read_ahead_ && read_ahead_->next() == *position + 1) {
    // Already reading what follows; a copy now wants their content.
    if (use) read_ahead_->ReadFor(*use);
    return;
  }
  if (!read_ahead_) {
    try {
      while (reader_databases_.size() < MessageReadAhead::kThreads)
        reader_databases_.push_back(database_->OpenAgain());
    } catch (const Error&) {
      return;  // out of file descriptors, say: the copy goes on without reading ahead
    }
    read_ahead_ = std::make_unique<MessageReadAhead>(
        [this](Nid nid, int thread, const std::optional<ContentUse>& content_use) {
          return ReadForCopy(*reader_databases_[thread], nid, content_use);
        });
  }
  read_ahead_->Start(copy_order_->listing, *position + 1, use);
}

void PstStore::StopReadingAhead() const {
  if (read_ahead_) read_ahead_->Stop();
}

}  // namespace pst::messaging
