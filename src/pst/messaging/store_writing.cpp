// The writing half of PstStore: each call rebuilds the nodes it changes;
// commits come in batches (see pst_store.h), so the file on disk is always
// its last commit.

#include <algorithm>
#include <type_traits>

#include "pst/messaging/folder.h"
#include "pst/messaging/folder_writer.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/pst_store.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {
namespace {

using ltp::MakeTag;
using ltp::PropType;

// A message copied from an associated contents table stays associated.
const MessageKind& KindOf(Nid message) {
  return ndb::TypeOf(message) == NidType::kAssocMessage ? kAssociatedMessages : kNormalMessages;
}

}  // namespace

ltp::FileFormat PstStore::ltp_format() const { return ToLtpFormat(database_->format()); }

Nid PstStore::AddFolder(Nid parent, std::u16string_view name, std::u16string_view container_class) {
  // A missing parent is refused with nothing added.
  if (!folders_.unwritten().Find(parent))
    database_->GetNode(WithType(parent, NidType::kHierarchyTable));
  const Nid nid = database_->AllocateNid(NidType::kNormalFolder);
  FolderProperties properties =
      NewFolderProperties(name, container_class, ltp_format(), code_page_);
  if (properties.lost_characters) folders_.CountLostCharacters();
  folders_.unwritten().Add(nid, parent, std::move(properties.values), properties.lost_characters);
  commits_.Added();
  return nid;
}

void PstStore::WriteFolderProperties(Nid folder, std::vector<Property> properties) {
  // A missing folder is refused with nothing changed.
  const UnwrittenFolders::Folder* unwritten = folders_.unwritten().Find(folder);
  if (!unwritten) database_->GetNode(folder);
  FolderProperties written =
      WritableFolderProperties(std::move(properties), names_, ltp_format(), code_page_);
  bool counted = unwritten && unwritten->lost_characters;
  if (unwritten && unwritten->since_commit) {
    // The names it took are saved with the next commit, as the folder is: a
    // rollback takes back both.
    counted =
        folders_.unwritten().SetValues(folder, std::move(written.values), written.lost_characters);
  } else {
    Guarded([&] {
      folders_.WriteOut(folder);
      folders_.SetProperties(folder, written.values);
    });
  }
  properties_left_out_ += written.left_out;
  if (written.lost_characters && !counted) folders_.CountLostCharacters();
}

void PstStore::WriteOutToWriteInto(Nid folder) {
  if (folders_.unwritten().Find(folder)) Guarded([&] { folders_.WriteOut(folder); });
}

void PstStore::DeleteFolder(Nid folder) {
  reader_.StopReadingAhead();
  // Refused with nothing written; the counts and listing include unsaved messages.
  const FolderInfo info = ReadFolder(folder);
  if (info.item_count != 0 || info.subfolder_count != 0 || !Messages(folder).empty())
    throw Error(ErrorKind::kUnsupported, "only an empty folder can be deleted",
                At{.nid = folder, .structure = "folder"});
  // Never written, it has nothing to take back (nor does a rollback bring it back).
  if (folders_.unwritten().Drop(folder)) return;
  // A delete that fails takes back everything since the last commit: what
  // came before it other than deletes (empty folders, gone either way) is
  // committed first.
  if (commits_.added()) Guarded([&] { commits_.Commit(); });
  Guarded([&] {
    batches_.Close();
    // Its hidden messages (views, settings) belong to the folder and go with it.
    folders_.Delete(folder, AssociatedMessages(folder));
  });
}

std::vector<ltp::ColumnDescriptor> PstStore::RowColumns(const Batch& batch) const {
  if (const auto* open = batches_.OpenColumns(batch)) return *open;
  ReadFolder(batch.folder);  // kNotFound
  auto table = Node(WithType(batch.folder, batch.kind->table_type));
  return ltp::TableContext(*table).columns();
}

ContentUse PstStore::CopyUse(const PstStore& source, const Batch& batch) {
  const auto* open = batches_.OpenColumns(batch);
  auto target = open ? batches_.BuildTargetFor(*open) : batches_.BuildTargetFor(RowColumns(batch));
  return {database_->TakesStoredData(*source.database_), encryption(), std::move(target),
          batches_.NamesCopy(names_)};
}

Nid PstStore::WriteMessage(const Batch& batch, MessageContent content, const MessageEdits& edits) {
  reader_.StopReadingAhead();
  // Checking the folder and building the message write nothing: a missing
  // folder or a damaged value leaves the batch as it was.
  return WriteBuilt(batch, BuildMessage(std::move(content), edits, names_, ltp_format(), code_page_,
                                        RowColumns(batch)));
}

Nid PstStore::WriteBuilt(const Batch& batch, BuiltMessage built) {
  const std::uint32_t left_out = built.properties_left_out;
  std::optional<Error> source_error;
  const Nid nid = Guarded([&]() -> Nid {
    // Values copied as stored are read from their source only now, first: a
    // damaged block there costs this message alone.
    {
      WrittenOnce once(*database_);
      source_error = WriteStoredValues(*database_, built.content);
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

void PstStore::ThrowIfRefused() {
  if (auto refusal = database_->refusal()) throw *refusal;
}

template <typename Write>
auto PstStore::Guarded(Write&& write) -> decltype(write()) {
  reader_.BeforeWrite();
  try {
    if constexpr (std::is_void_v<decltype(write())>) {
      write();
      commits_.CommitIfDue();
    } else {
      auto result = write();
      commits_.CommitIfDue();
      return result;
    }
  } catch (const Error& error) {
    // Half of a message, or a table row without its message, must never reach
    // a later commit: everything since the last one goes.
    commits_.RollBack();
    throw Error(error.kind(), std::string(error.what()) +
                                  "; everything written since the file was last committed "
                                  "was discarded");
  } catch (...) {
    commits_.RollBack();
    throw;
  }
}

void PstStore::Flush() {
  Guarded([&] {
    folders_.WriteOutAll();
    commits_.Commit();
  });
}

Nid PstStore::CopyMessage(const Store& source, Nid message, Nid target_folder,
                          const MessageEdits& edits) {
  const Nid messages[] = {message};
  return CopyMessages(source, messages, target_folder, edits).front();
}

std::vector<Nid> PstStore::CopyMessages(const Store& source, std::span<const Nid> messages,
                                        Nid target_folder, const MessageEdits& edits) {
  ThrowIfRefused();  // before reading a source message for nothing
  WriteOutToWriteInto(target_folder);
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

Nid PstStore::AddMessage(Nid target_folder, const MessageEdits& edits) {
  ThrowIfRefused();
  WriteOutToWriteInto(target_folder);
  MessageEdits complete = edits;
  if (!complete.message_class) complete.message_class = u"IPM.Note";
  return WriteMessage({target_folder, &kNormalMessages}, MessageContent{}, complete);
}

std::vector<Nid> PstStore::WriteMessages(Nid target_folder, std::vector<MessageContent> contents) {
  return WriteContents({target_folder, &kNormalMessages}, std::move(contents));
}

std::vector<Nid> PstStore::WriteAssociatedMessages(Nid target_folder,
                                                   std::vector<MessageContent> contents) {
  return WriteContents({target_folder, &kAssociatedMessages}, std::move(contents));
}

std::vector<Nid> PstStore::WriteContents(const Batch& batch, std::vector<MessageContent> contents) {
  ThrowIfRefused();
  WriteOutToWriteInto(batch.folder);
  std::vector<Nid> written;
  written.reserve(contents.size());
  for (MessageContent& content : contents)
    written.push_back(WriteMessage(batch, std::move(content), {}));
  return written;
}

}  // namespace pst::messaging
