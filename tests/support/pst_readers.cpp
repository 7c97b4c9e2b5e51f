#include "support/pst_readers.h"

#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include "support/run_program.h"
#include "support/test_paths.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Runs a reader in work_dir; throws with what it printed when it rejects the file.
std::string RunReader(const std::vector<std::string>& argv, const fs::path& work_dir) {
  const ProgramResult result = RunProgram(argv, work_dir);
  if (result.exit_code != 0)
    throw std::runtime_error(argv[0] + " rejected the file:\n" + result.out + result.err);
  return result.out;
}

bool IsItemEntry(const fs::path& entry, const std::regex& item_name) {
  return std::regex_match(entry.filename().string(), item_name);
}

// Walks an export tree: every directory that is not an item is a folder.
void CountFolders(const fs::path& dir, const std::string& key, const std::regex& item_name,
                  bool items_are_dirs, FolderItemCounts& counts) {
  int items = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    if (IsItemEntry(entry.path(), item_name) && entry.is_directory() == items_are_dirs) {
      ++items;
    } else if (entry.is_directory()) {
      const std::string name = entry.path().filename().string();
      CountFolders(entry.path(), key.empty() ? name : key + "/" + name, item_name, items_are_dirs,
                   counts);
    }
  }
  if (!key.empty()) counts[key] = items;
}

}  // namespace

FolderItemCounts ItemsPerFolderByReadpst(const fs::path& pst) {
  TempDir work;
  fs::create_directory(work.path() / "out");
  RunReader({"readpst", "-q", "-r", "-S", "-D", "-o", "out", pst.string()}, work.path());
  // readpst writes one folder named after the store, with the folder tree below it.
  FolderItemCounts counts;
  for (const fs::directory_entry& top : fs::directory_iterator(work.path() / "out"))
    if (top.is_directory()) CountFolders(top.path(), "", std::regex("[0-9]+"), false, counts);
  return counts;
}

std::string StoreNameByReadpst(const fs::path& pst) {
  TempDir work;
  fs::create_directory(work.path() / "out");
  RunReader({"readpst", "-q", "-r", "-D", "-o", "out", pst.string()}, work.path());
  for (const fs::directory_entry& top : fs::directory_iterator(work.path() / "out"))
    if (top.is_directory()) return top.path().filename().string();
  return {};
}

PffInfo ReadPffInfo(const fs::path& pst) {
  TempDir work;
  const std::string out = RunReader({"pffinfo", pst.string()}, work.path());
  const auto field = [&](const char* label) {
    std::smatch match;
    const std::regex line(std::string(label) + ":\\s*([^\\n]*)");
    return std::regex_search(out, match, line) ? match[1].str() : std::string();
  };
  std::string checksum = field("Password checksum");
  if (checksum == "N/A") checksum.clear();
  return {field("File type"), field("Encryption type"), checksum};
}

std::set<std::string> FoldersWithItemsByReadpst(const fs::path& pst) {
  std::set<std::string> folders;
  for (const auto& [folder, items] : ItemsPerFolderByReadpst(pst))
    if (items > 0) folders.insert(folder);
  return folders;
}

}  // namespace testing_support
