#include "pst/messaging/message_writes.h"

#include <optional>
#include <utility>
#include <variant>

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/pst_store.h"

namespace pst::messaging {
namespace {

// A message copied from an associated contents table stays associated.
const MessageKind& KindOf(Nid message) {
  return ndb::TypeOf(message) == NidType::kAssocMessage ? kAssociatedMessages : kNormalMessages;
}

}  // namespace

std::vector<Nid> MessageWrites::Copy(const Store& source, std::span<const Nid> messages,
                                     Nid target_folder, const MessageEdits& edits) {
  BeforeWritingInto(target_folder);
  std::vector<Nid> written;
  written.reserve(messages.size());
  const auto* same_engine = dynamic_cast<const PstStore*>(&source);
  for (Nid message : messages) {
    const Batch batch{target_folder, &KindOf(message)};
    // Read before anything is written: a damaged source message costs nothing
    // else (values copied as stored are read later, see WriteBuilt).
    if (!same_engine) {
      written.push_back(WriteMessage(batch, source.ReadMessage(message), edits));
      continue;
    }
    MessageToWrite read = same_engine->ReadMessageFor(message, CopyUse(*same_engine, batch));
    auto* built = std::get_if<BuiltMessage>(&read);
    if (built && KeepsBuilt(edits, *built)) {
      written.push_back(WriteBuilt(batch, std::move(*built)));
      continue;
    }
    // Built ahead without the edits, it is built again with them.
    MessageContent content = built ? same_engine->ReadMessageContentFor(message)
                                   : std::get<MessageContent>(std::move(read));
    written.push_back(WriteMessage(batch, std::move(content), edits));
  }
  return written;
}

Nid MessageWrites::Add(Nid target_folder, const MessageEdits& edits) {
  BeforeWritingInto(target_folder);
  MessageEdits complete = edits;
  if (!complete.message_class) complete.message_class = u"IPM.Note";
  return WriteMessage({target_folder, &kNormalMessages}, MessageContent{}, complete);
}

std::vector<Nid> MessageWrites::Write(const Batch& batch, std::vector<MessageContent> contents) {
  BeforeWritingInto(batch.folder);
  std::vector<Nid> written;
  written.reserve(contents.size());
  for (MessageContent& content : contents)
    written.push_back(WriteMessage(batch, std::move(content), {}));
  return written;
}

void MessageWrites::BeforeWritingInto(Nid folder) {
  if (auto refusal = database_.refusal()) throw *refusal;
  if (folders_.unwritten().Find(folder)) commits_.Guarded([&] { folders_.WriteOut(folder); });
}

Nid MessageWrites::WriteMessage(const Batch& batch, MessageContent content,
                                const MessageEdits& edits) {
  reader_.StopReadingAhead();
  // Checking the folder and building the message write nothing: a missing
  // folder or a damaged value leaves the batch as it was.
  return WriteBuilt(batch,
                    BuildMessage(std::move(content), edits, names_, ToLtpFormat(database_.format()),
                                 code_page_, RowColumns(batch)));
}

Nid MessageWrites::WriteBuilt(const Batch& batch, BuiltMessage built) {
  const std::uint32_t left_out = built.properties_left_out;
  std::optional<Error> source_error;
  const Nid nid = commits_.Guarded([&]() -> Nid {
    // Values copied as stored are read from their source only now, first: a
    // damaged block there costs this message alone.
    {
      WrittenOnce once(database_);
      source_error = WriteStoredValues(database_, built.content);
    }
    if (source_error) return 0;
    const Nid added = batches_.Add(std::move(built), batch);
    commits_.Added();
    return added;
  });
  if (source_error) throw *source_error;
  properties_left_out_ += left_out;
  return nid;
}

std::vector<ltp::ColumnDescriptor> MessageWrites::RowColumns(const Batch& batch) const {
  if (const auto* open = batches_.OpenColumns(batch)) return *open;
  store_.ReadFolder(batch.folder);  // kNotFound
  auto table = DatabaseNode::Open(database_, WithType(batch.folder, batch.kind->table_type));
  return ltp::TableContext(*table).columns();
}

ContentUse MessageWrites::CopyUse(const PstStore& source, const Batch& batch) {
  const auto* open = batches_.OpenColumns(batch);
  auto target = open ? batches_.BuildTargetFor(*open) : batches_.BuildTargetFor(RowColumns(batch));
  return {database_.TakesStoredData(source.database()), database_.encryption(), std::move(target),
          batches_.NamesCopy(names_)};
}

}  // namespace pst::messaging
