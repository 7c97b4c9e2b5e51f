#pragma once

// What libpst's readpst sees in a PST file. It writes one directory named after
// the store with the folder tree below it, one file per item named by its number.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "support/folder_item_counts.h"
#include "support/run_program.h"

namespace testing_support {

// Writes pst's items to work_dir/out, one file each.
ProgramResult RunReadpst(const std::filesystem::path& pst, const std::filesystem::path& work_dir);

// Readpst leaves empty folders out. These throw std::runtime_error, with readpst's
// own output, when it rejects the file.
FolderItemCounts ItemsPerFolderByReadpst(const std::filesystem::path& pst);

// The store's display name, as readpst names its output folder.
std::string StoreNameByReadpst(const std::filesystem::path& pst);

// The folders readpst finds items in.
std::set<std::string> FoldersWithItemsByReadpst(const std::filesystem::path& pst);

struct ExportedMail {
  std::string subject;
  std::string sender_name;
  auto operator<=>(const ExportedMail&) const = default;
};

// The e-mail messages readpst writes, per folder keyed by path in pstdump's form,
// \\Store\Folder\Subfolder (contacts and calendar items, which it writes as vCard
// and iCalendar, are left out).
std::map<std::string, std::multiset<ExportedMail>> MailPerFolderByReadpst(
    const std::filesystem::path& pst);

}  // namespace testing_support
