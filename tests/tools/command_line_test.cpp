// Every tool and benchmark answers --help with its usage and refuses an
// unknown option, before it touches any file.

#include <gtest/gtest.h>

#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;

namespace fs = std::filesystem;

// Where a built program lies: PSTSPLIT_BINARY_DIR, then folder, then name.
struct Program {
  const char* folder;
  const char* name;
};

constexpr Program kPrograms[] = {
    {"tools", "pstcopy"},
    {"tools", "pstdump"},
    {"bench", "generate_pst"},
    {"bench", "copy_bench"},
    {"bench", "component_copy_bench"},
    {"bench", "single_split_bench"},
    {"bench", "separate_folder_split_bench"},
    {"bench", "size_split_bench"},
    {"bench", "date_range_split_bench"},
    {"bench", "sender_bench"},
    {"bench", "read_bench"},
    {"bench", "ndb_bench"},
    {"bench", "compare_exports"},
};

class CommandLine : public testing::TestWithParam<Program> {
 protected:
  // The program is run by this full path from the build folder, not looked up in PATH.
  std::string Path() const {
    return (fs::path(PSTSPLIT_BINARY_DIR) / GetParam().folder / GetParam().name).string();
  }
};

TEST_P(CommandLine, HelpPrintsUsageAndSucceeds) {
  const auto result = RunProgram({Path(), "--help"});
  EXPECT_EQ(result.exit_code, 0);
  // The usage must start with the program's own name, e.g. "usage: pstcopy".
  EXPECT_NE(result.out.find("usage: " + std::string(GetParam().name)), std::string::npos)
      << result.out;
}

TEST_P(CommandLine, RefusesUnknownOptionWithUsage) {
  testing_support::TempDir work;
  const auto named = work.path() / "x.pst";
  // Runs inside the empty work folder, so a file the program created under either argument would
  // turn up there.
  const auto result = RunProgram({Path(), named.string(), "--no-such-option"}, work.path());
  // 2 is the exit code for a command-line error, set apart from the 0 of --help.
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("usage: "), std::string::npos) << result.err;
  // Shows that the option is refused before the named file is created.
  EXPECT_FALSE(fs::exists(named));
  EXPECT_FALSE(fs::exists(work.path() / "--no-such-option"));
}

// Rows are named after the programs, whose names use only letters and underscores, as GoogleTest
// requires.
INSTANTIATE_TEST_SUITE_P(EveryProgram, CommandLine, testing::ValuesIn(kPrograms),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools_test
