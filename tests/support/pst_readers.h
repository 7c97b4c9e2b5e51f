#pragma once

// What the independent readers (libpff's pffinfo and pffexport, libpst's
// readpst) see in a PST file: the tests' view of a file the engines wrote.

#include <filesystem>
#include <set>
#include <string>

#include "support/folder_item_counts.h"

namespace testing_support {

// Readpst leaves empty folders out. Throws std::runtime_error, with readpst's own
// output, when it rejects the file.
FolderItemCounts ItemsPerFolderByReadpst(const std::filesystem::path& pst);

// The store's display name, as readpst names its output folder.
std::string StoreNameByReadpst(const std::filesystem::path& pst);

struct PffInfo {
  std::string file_type;          // "32-bit" (ANSI) or "64-bit" (Unicode)
  std::string encryption;         // "none", "compressible" or "high"
  std::string password_checksum;  // such as "0xf93ba110"; empty when the store has none
};
PffInfo ReadPffInfo(const std::filesystem::path& pst);

// The folders readpst finds items in. readpst passes over a message now and then
// in files the engine writes (it reports "cannot locate id2 value"), so tests
// compare where it finds items, not how many.
std::set<std::string> FoldersWithItemsByReadpst(const std::filesystem::path& pst);

}  // namespace testing_support
