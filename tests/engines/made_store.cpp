/*
 * Builds small PST files for tests and reads their folder trees back as facts keyed by path.
 * MakeStore creates the store, then adds the folders in the order given, looking up each parent by
 * its path in a map that starts with the root under the empty path. Each folder gets as many
 * identical IPM.Note messages as requested. ReadFolders walks the file's subfolders recursively
 * from the root and keys each folder by the same slash-joined path, so a made tree compares
 * directly with what is read back.
 */
#include "made_store.h"

#include <QString>

#include "pst/messaging/messaging.h"

namespace engines_test {

namespace {

// Takes the text after the last '/'. With no slash, rfind gives npos and npos + 1 wraps to 0, so
// "A/Inbox" gives "Inbox" and "A" gives "A".
std::u16string LastLevel(const std::string& path) {
  return QString::fromStdString(path.substr(path.rfind('/') + 1)).toStdU16String();
}

// An empty result for a top-level path is the key the root is stored under in MakeStore's map.
std::string ParentPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Depth-first: a folder's facts are stored before its own subfolders are visited, and a top-level
// folder's path is its bare name.
void ReadBelow(const pst::Store& store, pst::Nid folder, const std::string& path,
               std::map<std::string, FolderFacts>& facts) {
  for (pst::Nid child : store.Subfolders(folder)) {
    const pst::FolderInfo info = store.ReadFolder(child);
    const std::string name = QString::fromStdU16String(info.name).toStdString();
    const std::string child_path = path.empty() ? name : path + '/' + name;
    facts[child_path] = {info.container_class, static_cast<int>(store.Messages(child).size())};
    ReadBelow(store, child, child_path, facts);
  }
}

}  // namespace

void MakeStore(const std::filesystem::path& file, const std::u16string& display_name,
               const std::vector<MadeFolder>& folders) {
  pst::CreateOptions options;
  options.display_name = display_name;
  const auto store = pst::Store::Create(file, options);
  pst::MessageEdits mail;
  mail.message_class = u"IPM.Note";
  // made.at throws std::out_of_range for a folder whose parent was not listed before it.
  std::map<std::string, pst::Nid> made{{"", store->root_folder()}};
  for (const MadeFolder& folder : folders) {
    const pst::Nid nid = store->AddFolder(made.at(ParentPath(folder.path)), LastLevel(folder.path),
                                          folder.container_class);
    made[folder.path] = nid;
    for (int i = 0; i < folder.messages; ++i) store->AddMessage(nid, mail);
  }
}

void PrintTo(const FolderFacts& facts, std::ostream* out) {
  *out << '{' << QString::fromStdU16String(facts.container_class).toStdString() << ", "
       << facts.messages << '}';
}

std::map<std::string, FolderFacts> ReadFolders(const std::filesystem::path& file) {
  const auto store = pst::Store::Open(file);
  std::map<std::string, FolderFacts> facts;
  ReadBelow(*store, store->root_folder(), "", facts);
  return facts;
}

}  // namespace engines_test
