#include "pst/messaging/copy_reader.h"

#include "pst/messaging/folder.h"
#include "pst/messaging/message.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"

namespace pst::messaging {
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

CopyReader::CopyReader(const ndb::Database& database, const NameIdMap& names,
                       std::uint32_t code_page)
    : database_(database), names_(names), code_page_(code_page) {}

CopyReader::~CopyReader() { read_ahead_.reset(); }

const CopyReader::OpenedMessage& CopyReader::Open(Nid message) {
  if (!opened_ || opened_->nid != message) {
    opened_.reset();  // a message that fails to open leaves nothing stale behind
    auto node = DatabaseNode::Open(database_, message);
    auto properties = std::make_unique<ltp::PropertyContext>(*node);
    opened_.emplace(OpenedMessage{message, std::move(node), std::move(properties)});
  }
  return *opened_;
}

MessageInfo CopyReader::ReadInfo(Nid message) {
  if (read_ahead_) {
    if (auto info = read_ahead_->Info(message)) return std::move(*info);
  }
  MessageInfo info = ReadMessageInfo(*Open(message).properties, message, code_page_);
  ReadAheadAfter(message, std::nullopt);
  return info;
}

MessageContent CopyReader::ReadContent(Nid message, bool as_stored) {
  const OpenedMessage& opened = Open(message);
  return ReadMessageContent(*opened.node, *opened.properties, names_, code_page_, as_stored);
}

MessageToWrite CopyReader::ReadFor(Nid message, const ContentUse& use) {
  if (read_ahead_) {
    if (auto content = read_ahead_->TakeContent(message, use)) return std::move(*content);
  }
  MessageContent content = ReadContent(message, true);
  ReadAheadAfter(message, use);
  return content;
}

std::pair<MessageRead, std::size_t> CopyReader::ReadAhead(const ndb::Database& database,
                                                          Nid message,
                                                          const std::optional<ContentUse>& use) {
  MessageRead read;
  std::uint64_t budget = kStoredBlocksAhead;
  try {
    auto node = DatabaseNode::Open(database, message);
    const ltp::PropertyContext properties(*node);
    try {
      read.info = ReadMessageInfo(properties, message, code_page_);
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
      DecodeAhead(content, database_, decode_budget);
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

std::optional<std::size_t> CopyReader::ListingPosition(Nid message) {
  try {
    const std::optional<ndb::NodeEntry> node = database_.FindNode(message);
    if (!node) return std::nullopt;
    const NidType table = ndb::TypeOf(message) == NidType::kAssocMessage
                              ? NidType::kAssocContentsTable
                              : NidType::kContentsTable;
    if (!order_ || !order_->Lists(node->parent_nid, table)) {
      StopReadingAhead();  // it reads another listing
      order_.reset();
      // Only a file nobody writes to is read ahead: its tables list all.
      auto listing = DatabaseNode::Open(database_, WithType(node->parent_nid, table));
      order_.emplace(node->parent_nid, table, RowIds(ltp::TableContext(*listing)));
    }
  } catch (const Error&) {
    return std::nullopt;  // a folder whose listing cannot be read is copied without reading ahead
  }
  return order_->PositionOf(message);
}

void CopyReader::ReadAheadAfter(Nid message, const std::optional<ContentUse>& use) {
  // Only a file nobody writes to is read on other threads.
  if (database_.writable()) return;
  const std::optional<std::size_t> position = ListingPosition(message);
  if (!position || !order_->InOrderAfter(*position) || *position + 1 >= order_->listing()->size()) {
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
        reader_databases_.push_back(database_.OpenAgain());
    } catch (const Error&) {
      return;  // out of file descriptors, say: the copy goes on without reading ahead
    }
    read_ahead_ = std::make_unique<MessageReadAhead>(
        [this](Nid nid, int thread, const std::optional<ContentUse>& content_use) {
          return ReadAhead(*reader_databases_[thread], nid, content_use);
        });
  }
  read_ahead_->Start(order_->listing(), *position + 1, use);
}

void CopyReader::StopReadingAhead() {
  if (read_ahead_) read_ahead_->Stop();
}

void CopyReader::BeforeWrite() {
  StopReadingAhead();
  opened_.reset();
}

}  // namespace pst::messaging
