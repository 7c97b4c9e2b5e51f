#pragma once

// What the independent readers (libpff's pffexport, libpst's readpst) see in a
// PST file, keyed by folder path in pstdump's form: \\Store\Folder\Subfolder.

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace tools_test {

struct ExportedFolder {
  int item_count = 0;
  std::multiset<int> attachment_counts;  // one entry per item
};

// The folders below the top of the visible folder tree as pffexport exports them.
// top_folder_name is that folder's own name, store_name the store's display name.
std::map<std::string, ExportedFolder> ReadWithPffExport(const std::filesystem::path& pst,
                                                        const std::string& top_folder_name,
                                                        const std::string& store_name);

struct ExportedMail {
  std::string subject;
  std::string sender_name;
  auto operator<=>(const ExportedMail&) const = default;
};

// The e-mail messages readpst writes, per folder (contacts and calendar items,
// which it writes as vCard and iCalendar, are left out).
std::map<std::string, std::multiset<ExportedMail>> ReadWithReadpst(
    const std::filesystem::path& pst);

// True when pffexport and readpst both read the file without an error.
bool BothReadersAccept(const std::filesystem::path& pst, std::string* complaint);

}  // namespace tools_test
