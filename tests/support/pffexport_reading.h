#pragma once

// What libpff's pffexport sees in a PST file. It exports one directory per folder
// and, inside it, one per item named after its kind and number ("Message00001"),
// with the item's attachments in its "Attachments" directory.

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "support/folder_item_counts.h"
#include "support/run_program.h"

namespace testing_support {

// Exports pst into work_dir/export.export, logging to work_dir/export.log. 8-bit
// strings are read in the code page (pffexport's name, such as "windows-1251";
// empty for its default, windows-1252).
ProgramResult RunPffExport(const std::filesystem::path& pst, const std::filesystem::path& work_dir,
                           const std::string& code_page = {});

// Items per folder below the top of the visible folder tree; folders without items
// are listed with 0. Throws std::runtime_error, with pffexport's output, when it
// rejects the file.
FolderItemCounts ItemsPerFolderByPffExport(const std::filesystem::path& pst);

struct ExportedFolder {
  int item_count = 0;
  std::multiset<int> attachment_counts;  // one entry per item
};

// The folders of the folder named top_folder_name (the top of the visible tree) and
// below, keyed by path in pstdump's form: \\Store\Folder\Subfolder, where store_name
// is the store's display name.
std::map<std::string, ExportedFolder> ExportedFoldersByPffExport(const std::filesystem::path& pst,
                                                                 const std::string& top_folder_name,
                                                                 const std::string& store_name);

// The number of items in the visible folder tree: embedded messages not counted,
// items pffexport skips for their kind counted. Nothing when pffexport cannot read
// the file.
std::optional<int> ItemTotalByPffExport(const std::filesystem::path& pst);

}  // namespace testing_support
