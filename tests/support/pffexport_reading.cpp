#include "support/pffexport_reading.h"

#include <algorithm>
#include <fstream>
#include <numeric>
#include <regex>
#include <stdexcept>

#include "support/test_paths.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// A folder's path below the exported directory, levels joined by '/'; "" for the directory itself.
using ExportedFolders = std::map<std::string, ExportedFolder>;

bool HoldsFile(const fs::path& dir) {
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.is_regular_file()) return true;
  return false;
}

// A folder's directory holds only directories; an item's holds its files.
bool IsItemDirectory(const fs::directory_entry& entry) {
  static const std::regex kItemName("[A-Za-z]+[0-9]{5}");
  return entry.is_directory() && std::regex_match(entry.path().filename().string(), kItemName) &&
         HoldsFile(entry.path());
}

int CountAttachments(const fs::path& item) {
  const auto attachments = item / "Attachments";
  if (!fs::is_directory(attachments)) return 0;
  return static_cast<int>(std::distance(fs::directory_iterator(attachments), {}));
}

void CollectFolders(const fs::path& dir, const std::string& key, ExportedFolders& folders) {
  ExportedFolder& folder = folders[key];
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (IsItemDirectory(entry)) {
      ++folder.item_count;
      folder.attachment_counts.insert(CountAttachments(entry.path()));
    } else if (entry.is_directory()) {
      const std::string name = entry.path().filename().string();
      CollectFolders(entry.path(), key.empty() ? name : key + "/" + name, folders);
    }
  }
}

ExportedFolders ReadExportedFolders(const fs::path& dir) {
  ExportedFolders folders;
  CollectFolders(dir, "", folders);
  return folders;
}

// What the log (-l) tells: the directory (relative to the work folder) the top of the
// visible tree went to, and how many items below it were skipped. Its folder lines read
//   Processing folder: 00001 (identifier: 32802) in path: export.export/
//   Saving folder with name: Top of Personal Folders as: Top of Personal Folders
// and a skipped item's line follows the line of the folder being exported. The top
// folder's name depends on the store's language; its node id, 0x8022, does not.
struct PffExportLog {
  std::string top_directory;  // empty when the log names no such folder
  int skipped_items = 0;
};

PffExportLog ReadPffExportLog(const fs::path& work_dir) {
  static const std::regex kProcessing(
      R"(^Processing folder: \d+ \(identifier: (\d+)\) in path: (.*)$)");
  static const std::regex kSaving("^Saving folder with name: .* as: (.*)$");
  const std::string top_identifier = std::to_string(0x8022);
  std::ifstream in(work_dir / "export.log");
  PffExportLog log;
  std::string parent_path, identifier, current_directory;
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_match(line, match, kProcessing)) {
      identifier = match[1];
      parent_path = match[2];
    } else if (std::regex_match(line, match, kSaving)) {
      current_directory = parent_path + match[1].str();
      if (identifier == top_identifier) log.top_directory = current_directory;
    } else if (line.starts_with("Skipped export of item") && !log.top_directory.empty() &&
               (current_directory == log.top_directory ||
                current_directory.starts_with(log.top_directory + "/"))) {
      ++log.skipped_items;
    }
  }
  return log;
}

}  // namespace

ProgramResult RunPffExport(const fs::path& pst, const fs::path& work_dir,
                           const std::string& code_page) {
  std::vector<std::string> argv = {"pffexport", "-q", "-l", "export.log", "-t", "export"};
  if (!code_page.empty()) argv.insert(argv.end(), {"-c", code_page});
  argv.push_back(pst.string());
  return RunProgram(argv, work_dir);
}

FolderItemCounts ItemsPerFolderByPffExport(const fs::path& pst) {
  TempDir work;
  const ProgramResult result = RunPffExport(pst, work.path());
  if (result.exit_code != 0)
    throw std::runtime_error("pffexport rejected the file:\n" + result.out + result.err);
  const PffExportLog log = ReadPffExportLog(work.path());
  if (log.top_directory.empty())
    throw std::runtime_error("pffexport found no top of the visible folder tree (node 0x8022)");
  FolderItemCounts counts;
  for (const auto& [key, folder] : ReadExportedFolders(work.path() / log.top_directory))
    if (!key.empty()) counts[key] = folder.item_count;
  return counts;
}

std::map<std::string, ExportedFolder> ExportedFoldersByPffExport(const fs::path& pst,
                                                                 const std::string& top_folder_name,
                                                                 const std::string& store_name) {
  TempDir work;
  RunPffExport(pst, work.path());
  std::map<std::string, ExportedFolder> folders;
  const fs::path top = work.path() / "export.export" / top_folder_name;
  if (!fs::is_directory(top)) return folders;
  for (auto& [key, folder] : ReadExportedFolders(top)) {
    std::string below = key.empty() ? "" : "/" + key;
    std::replace(below.begin(), below.end(), '/', '\\');
    folders["\\\\" + store_name + below] = std::move(folder);
  }
  return folders;
}

std::optional<int> ItemTotalByPffExport(const fs::path& pst) {
  TempDir work;
  if (RunPffExport(pst, work.path()).exit_code != 0) return std::nullopt;
  const PffExportLog log = ReadPffExportLog(work.path());
  if (log.top_directory.empty()) return std::nullopt;
  const ExportedFolders folders = ReadExportedFolders(work.path() / log.top_directory);
  return std::accumulate(
      folders.begin(), folders.end(), log.skipped_items,
      [](int total, const auto& folder) { return total + folder.second.item_count; });
}

}  // namespace testing_support
