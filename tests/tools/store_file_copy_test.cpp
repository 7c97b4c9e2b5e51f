// pstcopy of a file into each format and each encryption: the copy passes
// the checker, pffinfo reports its format, encryption and password, both
// other independent readers read it, it dumps like its source, and libpff's
// Python binding finds its folders' properties as in the source.

#include "store_file_copy_test.h"

#include <algorithm>
#include <regex>
#include <set>
#include <sstream>

#include "com/text.h"
#include "pst/messaging/messaging.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/pypff_folder_properties.h"
#include "support/readpst_reading.h"
#include "support/row_name.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;
using testing_support::ToolPath;

constexpr const char* kEncryptions[] = {"none", "compressible", "high"};
constexpr const char* kFormats[] = {"unicode", "ansi"};

// What a copy legitimately changes, taken out of both dumps before comparing:
//   PidTagMessageSize (0x0E080003), and the "size" the dump shows from it: the
//     copy stores the message in its own layout and counts what it holds.
constexpr const char* kChangedByCopy[] = {"property 0x0E080003 "};

std::string Normalized(const std::string& dump) {
  std::istringstream in(dump);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    bool changed = false;
    for (const char* prefix : kChangedByCopy) changed |= line.find(prefix) != std::string::npos;
    if (changed) continue;
    if (line.rfind("    size ", 0) == 0) line = line.substr(line.find(" flags "));
    out << line << "\n";
  }
  return out.str();
}

// The dump's second line names the top folder: "folder \\\\Store".
std::string TopFolderPath(const std::string& dump) {
  const auto line = dump.find("\nfolder ") + 8;
  return dump.substr(line, dump.find('\n', line) - line);
}

//   A new store always holds Deleted Items: when the source has none, the
//     copy's empty one is left out.
std::string WithoutAddedDeletedItems(const std::string& copy, const std::string& source,
                                     const std::string& store_path) {
  const std::string folder = "folder " + store_path + "\\Deleted Items\n";
  const std::string empty = folder + "  class \"\" items 0 subfolders 0\n";
  const auto at = copy.find(empty);
  if (source.find(folder) != std::string::npos || at == std::string::npos) return copy;
  std::string result = copy;
  result.erase(at, empty.size());
  // The top folder's own line, right after its path, counts the subfolder too.
  const std::regex top_count(
      "(folder [^\n]*\n  class \"[^\"]*\" items [0-9]+ subfolders )([0-9]+)");
  std::smatch match;
  if (std::regex_search(result, match, top_count))
    result.replace(match.position(2), match.length(2), std::to_string(std::stoi(match[2]) - 1));
  return result;
}

//   An ANSI file stores folder names in code page 1252: other characters
//     become '?'.
std::string FolderNamesAsAnsi(const std::string& dump) {
  std::istringstream in(dump);
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("folder ", 0) == 0) {
      const auto text = com::FromUtf8(line);
      std::u16string ansi;
      for (char16_t c : text) ansi += c <= 0xFF ? c : u'?';
      line = com::ToUtf8(ansi);
    }
    out << line << "\n";
  }
  return out.str();
}

std::vector<std::string> PasswordArguments(const char* option, const std::string& password) {
  if (password.empty()) return {};
  return {option, password};
}

std::string Dump(const std::filesystem::path& file, const std::string& password) {
  std::vector<std::string> argv = {ToolPath("pstdump").string(), file.string()};
  for (auto& argument : PasswordArguments("--password", password)) argv.push_back(argument);
  auto result = RunProgram(argv);
  EXPECT_EQ(result.exit_code, 0) << result.err;
  return result.out;
}

// True when pffexport and readpst both read the file without an error.
bool BothReadersAccept(const std::filesystem::path& pst, std::string* complaint) {
  testing_support::TempDir work;
  const auto pff = testing_support::RunPffExport(pst, work.path());
  if (pff.exit_code != 0) {
    *complaint = "pffexport failed: " + pff.err;
    return false;
  }
  const auto readpst = testing_support::RunReadpst(pst, work.path());
  if (readpst.exit_code != 0 || !readpst.err.empty()) {
    *complaint = "readpst failed: " + readpst.err;
    return false;
  }
  return true;
}

void ExpectPffinfoSees(const std::filesystem::path& copy, const CopyCase& row) {
  const auto info = testing_support::ReadPffInfo(copy);
  EXPECT_EQ(info.file_type, row.format == "unicode" ? "64-bit" : "32-bit");
  EXPECT_EQ(info.encryption, row.encryption);
  EXPECT_EQ(info.password_checksum.empty(), row.file.password.empty());
}

// What a copied folder gets from its new store rather than its source: counts,
// the subfolder flag, ids and row ids, the article number, the special
// folders' entry ids (the engine's folder writer lists them).
constexpr const char* kFolderIdsOfTheStore[] = {
    "3602", "3603", "3617", "360A", "0E08", "6635", "6636", "0FFF", "0FF9",
    "0FF6", "0E09", "0FFB", "0FFA", "67F2", "67F3", "0E23", "36D0", "36D1",
    "36D2", "36D3", "36D4", "36D5", "36D7", "36D8", "36D9", "36E4"};

bool TakenFromSource(const std::string& line) {
  const auto id_at = line.find('\t') + 1;
  const std::string id = line.substr(id_at, line.find('\t', id_at) - id_at);
  // Named properties' ids differ from file to file.
  if (id >= "8000") return false;
  return std::ranges::find(kFolderIdsOfTheStore, id) == std::end(kFolderIdsOfTheStore);
}

std::string TopFolderName(const std::filesystem::path& file, const std::string& password) {
  const auto store = pst::Store::Open(file, com::FromUtf8(password));
  return com::ToUtf8(store->ReadFolder(store->root_folder()).name);
}

// Every property libpff lists for a folder of the source's visible tree, it
// lists for the copy's folder of the same path.
void ExpectFolderPropertiesKept(const std::filesystem::path& source,
                                const std::filesystem::path& copy, const CopyCase& row) {
  const auto in_copy =
      testing_support::FolderPropertiesByPypff(copy, TopFolderName(copy, row.file.password));
  const std::set<std::string> copied(in_copy.begin(), in_copy.end());
  for (const std::string& line : testing_support::FolderPropertiesByPypff(
           source, TopFolderName(source, row.file.password), row.format == "ansi")) {
    if (TakenFromSource(line)) EXPECT_TRUE(copied.count(line)) << line;
  }
}

}  // namespace

std::vector<CopyCase> CopyCases(const std::vector<testing_support::StoreFile>& files) {
  std::vector<CopyCase> cases;
  for (const auto& file : files)
    for (const char* format : kFormats)
      for (const char* encryption : kEncryptions) cases.push_back({file, format, encryption});
  return cases;
}

std::string CopyCaseName(const testing::TestParamInfo<CopyCase>& info) {
  const CopyCase& row = info.param;
  return testing_support::RowName(row.file.name + "_" + row.format + "_" + row.encryption);
}

void PrintTo(const CopyCase& row, std::ostream* out) {
  *out << row.file.name << " " << row.format << " " << row.encryption;
}

TEST_P(StoreFileCopy, CopyIsSoundAndDumpsLikeItsSource) {
  const auto& row = GetParam();
  testing_support::TempDir work;
  const auto source = row.file.Path();
  const auto copy = work.path() / "copy.pst";
  std::vector<std::string> argv = {ToolPath("pstcopy").string(),
                                   source.string(),
                                   copy.string(),
                                   "--format",
                                   row.format,
                                   "--encryption",
                                   row.encryption};
  for (auto& argument : PasswordArguments("--password", row.file.password))
    argv.push_back(argument);
  for (auto& argument : PasswordArguments("--source-password", row.file.password))
    argv.push_back(argument);
  const auto copied = RunProgram(argv);
  ASSERT_EQ(copied.exit_code, 0) << copied.err;
  ExpectPffinfoSees(copy, row);

  for (const auto& problem : pst::CheckFile(copy)) ADD_FAILURE() << problem;
  std::string complaint;
  EXPECT_TRUE(BothReadersAccept(copy, &complaint)) << complaint;
  std::string source_dump = Normalized(Dump(source, row.file.password));
  if (row.format == "ansi") source_dump = FolderNamesAsAnsi(source_dump);
  EXPECT_EQ(WithoutAddedDeletedItems(Normalized(Dump(copy, row.file.password)), source_dump,
                                     TopFolderPath(source_dump)),
            source_dump);

  ExpectFolderPropertiesKept(source, copy, row);

  const auto store = pst::Store::Open(copy, com::FromUtf8(row.file.password));
  EXPECT_EQ(store->format() == pst::Format::kUnicode, row.format == "unicode");
}

}  // namespace tools_test
