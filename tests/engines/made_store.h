#pragma once

// Small PST files a test makes itself, with the folder tree it needs, written
// and read back through the PST engine.

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace engines_test {

// A folder to make: its path below the top ("A/Inbox", parents listed before
// their children), its container class and how many mail messages it holds.
struct MadeFolder {
  std::string path;
  std::u16string container_class = u"IPF.Note";
  int messages = 0;
};

// Writes a new Unicode file without password at `file`.
void MakeStore(const std::filesystem::path& file, const std::u16string& display_name,
               const std::vector<MadeFolder>& folders);

struct FolderFacts {
  std::u16string container_class;
  int messages = 0;
  bool operator==(const FolderFacts&) const = default;
};
void PrintTo(const FolderFacts& facts, std::ostream* out);

// Every folder below the top of the file's visible tree, by path ("A/Inbox").
std::map<std::string, FolderFacts> ReadFolders(const std::filesystem::path& file);

}  // namespace engines_test
