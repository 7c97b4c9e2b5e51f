// Reading a whole file agrees with the independent readers: the folder tree,
// each folder's item count and each item's attachment count with pffexport's
// export, subjects and senders with readpst's.

#include "store_file_reading_test.h"

#include "com/text.h"
#include "pst/messaging/messaging.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"

namespace tools_test {
namespace {

using com::ToUtf8;
using testing_support::ExportedFolder;
using testing_support::ExportedFoldersByPffExport;
using testing_support::ExportedMail;
using testing_support::MailPerFolderByReadpst;

// Folders are keyed by path, and mail is a multiset so that repeated subject and sender pairs all
// count.
struct OurView {
  std::map<std::string, ExportedFolder> folders;
  std::map<std::string, std::multiset<ExportedMail>> mail;
};

// pffexport says "Skipped item ... of type: IPM.Post" and exports none of these.
bool PffExportSkips(const std::u16string& message_class) { return message_class == u"IPM.Post"; }

// Depth-first walk. Every item's subject and sender are kept for readpst, but IPM.Post items are
// left out of the counts that are compared with pffexport's export.
void Collect(const pst::Store& store, pst::Nid folder, const std::string& path, OurView& view) {
  auto& exported = view.folders[path];
  const auto listed = store.Messages(folder);
  EXPECT_EQ(store.ReadFolder(folder).item_count, listed.size()) << path;
  for (pst::Nid message : listed) {
    const auto summary = store.ReadMessageInfo(message);
    view.mail[path].insert({ToUtf8(summary.subject), ToUtf8(summary.sender_name)});
    if (PffExportSkips(summary.message_class)) continue;
    ++exported.item_count;
    exported.attachment_counts.insert(
        static_cast<int>(store.ReadMessage(message).attachments.size()));
  }
  for (pst::Nid child : store.Subfolders(folder))
    Collect(store, child, path + "\\" + ToUtf8(store.ReadFolder(child).name), view);
}

}  // namespace

// Every pffexport folder must be one of ours with matching counts. Then each readpst mail must
// match a distinct one of ours.
TEST_P(StoreFileReading, MatchesPffExportAndReadpst) {
  const auto path = GetParam().Path();
  const auto store = pst::Store::Open(path, com::FromUtf8(GetParam().password));
  OurView ours;
  const std::string store_name = ToUtf8(store->display_name());
  Collect(*store, store->root_folder(), "\\\\" + store_name, ours);

  const auto top_name = ToUtf8(store->ReadFolder(store->root_folder()).name);
  const auto exported = ExportedFoldersByPffExport(path, top_name, store_name);
  ASSERT_FALSE(exported.empty()) << "pffexport exported no folder named " << top_name;
  for (const auto& [folder, facts] : exported) {
    SCOPED_TRACE(folder);
    // Asserts before the operator[] lookups below, which would otherwise insert an empty folder
    // and spoil the size comparison.
    ASSERT_TRUE(ours.folders.count(folder));
    EXPECT_EQ(ours.folders[folder].item_count, facts.item_count);
    EXPECT_EQ(ours.folders[folder].attachment_counts, facts.attachment_counts);
  }
  EXPECT_EQ(ours.folders.size(), exported.size());

  // readpst leaves out some kinds of item, so each mail it writes must be one of ours.
  for (const auto& [folder, mails] : MailPerFolderByReadpst(path)) {
    SCOPED_TRACE(folder);
    for (const auto& mail : mails) {
      auto& candidates = ours.mail[folder];
      auto found = candidates.find(mail);
      EXPECT_NE(found, candidates.end())
          << "readpst has \"" << mail.subject << "\" from \"" << mail.sender_name << "\"";
      // Removing the match means duplicates in readpst's output need as many copies in ours.
      if (found != candidates.end()) candidates.erase(found);
    }
  }
}

// Every message, recipient row and attachment reads, attached messages at any depth.
TEST_P(StoreFileReading, ReadsEveryItem) {
  // Breadth first over the tree. folders grows while it is walked, so it is read by index, which
  // stays valid when insert reallocates.
  const auto store = pst::Store::Open(GetParam().Path(), com::FromUtf8(GetParam().password));
  std::vector<pst::Nid> folders{store->root_folder()};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const auto subfolders = store->Subfolders(folders[i]);
    folders.insert(folders.end(), subfolders.begin(), subfolders.end());
    // Each folder's normal and associated message lists are both read.
    for (const auto& list : {store->Messages(folders[i]), store->AssociatedMessages(folders[i])})
      for (pst::Nid message : list) {
        SCOPED_TRACE(message);
        EXPECT_NO_THROW(store->ReadMessageInfo(message));
        EXPECT_NO_THROW(store->ReadMessage(message));
      }
  }
}

// A store without a password must report none. Otherwise an empty password and the right one plus
// x (testx for test) must each fail with kWrongPassword.
TEST_P(StoreFileReading, OpensOnlyWithItsPassword) {
  if (GetParam().password.empty()) {
    EXPECT_FALSE(pst::Store::Open(GetParam().Path())->has_password());
    return;
  }
  for (const std::string& wrong : {std::string(), GetParam().password + "x"}) {
    try {
      pst::Store::Open(GetParam().Path(), com::FromUtf8(wrong));
      ADD_FAILURE() << "opened with the password \"" << wrong << "\"";
    } catch (const pst::Error& error) {
      EXPECT_EQ(error.kind(), pst::ErrorKind::kWrongPassword);
    }
  }
}

}  // namespace tools_test
