/*
 * Finds the corpus folder, taking the environment variable first and the built-in default second.
 * It then lists that folder's .pst files sorted by name, each with the password from the README
 * table. OpenableCorpusFiles filters that list down to files whose node database opens.
 */
#include "support/corpus.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "pst/ndb/ndb.h"

namespace testing_support {
namespace {

// Removes spaces only, not tabs. A cell of nothing but spaces becomes empty.
std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The password column of README.md's table ("| file | bytes | format |
// encryption | password | ..."), where "-" means none.
std::map<std::string, std::string> PasswordsFromReadme(const std::filesystem::path& readme) {
  constexpr std::size_t kPasswordColumn = 4;
  std::map<std::string, std::string> passwords;
  std::ifstream in(readme);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    // Dropping the leading '|' makes cell 0 the file name. "| a.pst | 10 | Unicode | high | pw |"
    // gives cells a.pst, 10, Unicode, high, pw, so column 4 holds "pw".
    std::istringstream row(line.substr(1));
    for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trimmed(cell));
    // Short rows, header rows and separator rows are skipped, because their first cell does not
    // end in .pst.
    if (cells.size() <= kPasswordColumn || !cells[0].ends_with(".pst")) continue;
    if (cells[kPasswordColumn] != "-") passwords[cells[0]] = cells[kPasswordColumn];
  }
  return passwords;
}

}  // namespace

std::filesystem::path CorpusDir() {
  // A variable that is set but empty falls back to the built-in default.
  if (const char* named = std::getenv("PSTSPLIT_CORPUS_DIR"); named && *named) return named;
  return PSTSPLIT_SAMPLES_DIR;
}

std::vector<StoreFile> CorpusFiles() {
  const auto folder = CorpusDir();
  std::error_code error;
  // The error_code overload does not throw, so a missing or unreadable folder yields an empty
  // list.
  if (!std::filesystem::is_directory(folder, error)) return {};
  const auto passwords = PasswordsFromReadme(folder / "README.md");
  std::vector<StoreFile> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".pst") continue;
    const std::string name = entry.path().filename().string();
    const auto password = passwords.find(name);
    // A file that has no README row, or whose row says "-", gets an empty password.
    files.push_back({name, entry.path(), password == passwords.end() ? "" : password->second});
  }
  std::sort(files.begin(), files.end(),
            [](const StoreFile& a, const StoreFile& b) { return a.name < b.name; });
  return files;
}

std::vector<StoreFile> OpenableCorpusFiles() {
  std::vector<StoreFile> openable;
  for (auto& file : CorpusFiles()) {
    try {
      // Only pst::Error is caught here; any other exception leaves this function.
      pst::ndb::Database::Open(file.corpus_path);
      openable.push_back(std::move(file));
    } catch (const pst::Error&) {
      continue;  // a damaged file: StoreFileOpening judges it
    }
  }
  return openable;
}

}  // namespace testing_support
