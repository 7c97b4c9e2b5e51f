// pstcopy of every sample into each format, with the encryptions spread over
// the rows (every format meets every encryption): the copy passes the checker,
// both independent readers read it, and it dumps like its source.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "com/text.h"
#include "pst/messaging/messaging.h"
#include "sample_files.h"
#include "support/pffexport_reading.h"
#include "support/readpst_reading.h"
#include "support/row_name.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;
using testing_support::SamplePath;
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

struct CopyCase {
  SampleFile sample;
  std::string format;
  std::string encryption;
  std::string name;
};

// Names the row in test output instead of dumping its bytes.
inline void PrintTo(const CopyCase& row, std::ostream* out) { *out << row.name; }

std::vector<CopyCase> CopyCases() {
  std::vector<CopyCase> cases;
  int row = 0;
  for (const auto& sample : kReadableSamples) {
    for (const char* format : kFormats) {
      const char* encryption = kEncryptions[row++ % 3];
      cases.push_back(
          {sample, format, encryption,
           testing_support::RowName(std::string(sample.name) + "_" + format + "_" + encryption)});
    }
  }
  return cases;
}

std::vector<std::string> PasswordArguments(const char* option, const char* password) {
  if (!*password) return {};
  return {option, password};
}

std::string Dump(const std::filesystem::path& file, const char* password) {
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

class RoundTrip : public testing::TestWithParam<CopyCase> {};

TEST_P(RoundTrip, CopyIsSoundAndDumpsLikeItsSource) {
  const auto& row = GetParam();
  testing_support::TempDir work;
  const auto source = SamplePath(FileName(row.sample));
  const auto copy = work.path() / "copy.pst";
  std::vector<std::string> argv = {ToolPath("pstcopy").string(),
                                   source.string(),
                                   copy.string(),
                                   "--format",
                                   row.format,
                                   "--encryption",
                                   row.encryption};
  for (auto& argument : PasswordArguments("--password", row.sample.password))
    argv.push_back(argument);
  for (auto& argument : PasswordArguments("--source-password", row.sample.password))
    argv.push_back(argument);
  const auto copied = RunProgram(argv);
  ASSERT_EQ(copied.exit_code, 0) << copied.err;

  for (const auto& problem : pst::CheckFile(copy)) ADD_FAILURE() << problem;
  std::string complaint;
  EXPECT_TRUE(BothReadersAccept(copy, &complaint)) << complaint;
  std::string source_dump = Normalized(Dump(source, row.sample.password));
  if (row.format == "ansi") source_dump = FolderNamesAsAnsi(source_dump);
  EXPECT_EQ(WithoutAddedDeletedItems(Normalized(Dump(copy, row.sample.password)), source_dump,
                                     TopFolderPath(source_dump)),
            source_dump);

  const auto store = pst::Store::Open(copy, com::FromUtf8(row.sample.password));
  EXPECT_EQ(store->format() == pst::Format::kUnicode, row.format == "unicode");
}

INSTANTIATE_TEST_SUITE_P(Samples, RoundTrip, testing::ValuesIn(CopyCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tools_test
