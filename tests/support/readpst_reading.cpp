#include "support/readpst_reading.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <stdexcept>
#include <vector>

#include "support/mail_header.h"
#include "support/test_paths.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// Item files per folder, keyed by the folder's path below out/ (the store's
// directory first), levels joined by '/'. Folders without items are listed too.
using ItemFiles = std::map<std::string, std::vector<fs::path>>;

ItemFiles ReadItemFiles(const fs::path& out) {
  static const std::regex kItemName("[0-9]+");
  ItemFiles folders;
  for (const auto& entry : fs::recursive_directory_iterator(out)) {
    if (entry.is_directory()) {
      folders[fs::relative(entry.path(), out).generic_string()];
    } else if (entry.is_regular_file() &&
               std::regex_match(entry.path().filename().string(), kItemName)) {
      folders[fs::relative(entry.path().parent_path(), out).generic_string()].push_back(
          entry.path());
    }
  }
  return folders;
}

// Runs readpst in a fresh folder; throws with what it printed when it rejects the file.
ItemFiles ReadpstItemFiles(const fs::path& pst) {
  TempDir work;
  const ProgramResult result = RunReadpst(pst, work.path());
  if (result.exit_code != 0)
    throw std::runtime_error("readpst rejected the file:\n" + result.out + result.err);
  return ReadItemFiles(work.path() / "out");
}

// vCard and iCalendar files hold contacts and calendar items.
bool IsMailFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string first;
  std::getline(in, first);
  return !first.starts_with("BEGIN:");
}

}  // namespace

ProgramResult RunReadpst(const fs::path& pst, const fs::path& work_dir) {
  fs::create_directory(work_dir / "out");
  // One job: readpst's parallel jobs skip a few items at random on any file.
  return RunProgram({"readpst", "-q", "-j", "0", "-r", "-S", "-D", "-o", "out", pst.string()},
                    work_dir);
}

FolderItemCounts ItemsPerFolderByReadpst(const fs::path& pst) {
  FolderItemCounts counts;
  for (const auto& [key, items] : ReadpstItemFiles(pst)) {
    const auto below_store = key.find('/');
    if (below_store != std::string::npos)
      counts[key.substr(below_store + 1)] += static_cast<int>(items.size());
  }
  return counts;
}

std::string StoreNameByReadpst(const fs::path& pst) {
  for (const auto& [key, items] : ReadpstItemFiles(pst))
    if (key.find('/') == std::string::npos) return key;
  return {};
}

std::set<std::string> FoldersWithItemsByReadpst(const fs::path& pst) {
  std::set<std::string> folders;
  for (const auto& [folder, items] : ItemsPerFolderByReadpst(pst))
    if (items > 0) folders.insert(folder);
  return folders;
}

std::map<std::string, std::multiset<ExportedMail>> MailPerFolderByReadpst(const fs::path& pst) {
  TempDir work;
  RunReadpst(pst, work.path());
  std::map<std::string, std::multiset<ExportedMail>> mail;
  for (const auto& [key, items] : ReadItemFiles(work.path() / "out")) {
    std::string folder = "\\\\" + key;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    for (const fs::path& item : items) {
      if (!IsMailFile(item)) continue;
      auto headers = ReadHeaders(item);
      mail[folder].insert(
          {DecodeHeader(headers["subject"]), DecodeHeader(SenderName(headers["from"]))});
    }
  }
  return mail;
}

}  // namespace testing_support
