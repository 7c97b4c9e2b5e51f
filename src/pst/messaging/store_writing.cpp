// The writing half of PstStore: each call rebuilds the nodes it changes;
// commits come in batches (see pst_store.h), so the file on disk is always
// its last commit.

#include <algorithm>

#include "pst/messaging/folder.h"
#include "pst/messaging/folder_writer.h"
#include "pst/messaging/message_writer.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/pst_store.h"
#include "pst/messaging/table_templates.h"

namespace pst::messaging {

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
    commits_.Guarded([&] {
      folders_.WriteOut(folder);
      folders_.SetProperties(folder, written.values);
    });
  }
  messages_.CountLeftOut(written.left_out);
  if (written.lost_characters && !counted) folders_.CountLostCharacters();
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
  if (commits_.added()) commits_.Guarded([&] { commits_.Commit(); });
  commits_.Guarded([&] {
    batches_.Close();
    // Its hidden messages (views, settings) belong to the folder and go with it.
    folders_.Delete(folder, AssociatedMessages(folder));
  });
}

void PstStore::Flush() {
  commits_.Guarded([&] {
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
  return messages_.Copy(source, messages, target_folder, edits);
}

Nid PstStore::AddMessage(Nid target_folder, const MessageEdits& edits) {
  return messages_.Add(target_folder, edits);
}

std::vector<Nid> PstStore::WriteMessages(Nid target_folder, std::vector<MessageContent> contents) {
  return messages_.Write({target_folder, &kNormalMessages}, std::move(contents));
}

std::vector<Nid> PstStore::WriteAssociatedMessages(Nid target_folder,
                                                   std::vector<MessageContent> contents) {
  return messages_.Write({target_folder, &kAssociatedMessages}, std::move(contents));
}

}  // namespace pst::messaging
