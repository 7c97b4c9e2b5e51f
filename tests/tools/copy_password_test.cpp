// pstcopy's passwords read from a file or standard input, so that they never
// stand on its command line, where every user sees them in the process list.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "pst/messaging/messaging.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

// One row for each way of supplying the two passwords; name is the row's name.
struct PasswordSource {
  const char* name;
  const char* source_password_file;  // "-" reads standard input
  const char* password_file;
};

const PasswordSource kPasswordSources[] = {
    {"BothFromFiles", "source.txt", "new.txt"},
    {"SourceFromStandardInput", "-", "new.txt"},
    {"NewFromStandardInput", "source.txt", "-"},
    {"BothFromStandardInputSourceFirst", "-", "-"},
};

class CopyPassword : public testing::TestWithParam<PasswordSource> {};

TEST_P(CopyPassword, IsReadFromAFileOrStandardInput) {
  const PasswordSource& row = GetParam();
  testing_support::TempDir work;
  const fs::path source = work.path() / "source.pst", copy = work.path() / "copy.pst";
  // The source gets the password the files and input supply, so the copy fails unless SRC's
  // password is read correctly.
  pst::CreateOptions options{pst::Format::kUnicode, pst::Encryption::kNone, u"S", u"source secret"};
  pst::Store::Create(source, options)->Publish();
  // new.txt ends in CRLF: opening the copy with "new secret" shows that the whole line ending is
  // dropped.
  std::ofstream(work.path() / "source.txt") << "source secret\n";
  std::ofstream(work.path() / "new.txt") << "new secret\r\n";
  // What standard input holds: the lines of the passwords read from it, SRC's first.
  std::ofstream input(work.path() / "input.txt");
  // When both passwords come from standard input, the source's line comes first, so the tool must
  // read them in that order.
  if (std::string(row.source_password_file) == "-") input << "source secret\n";
  if (std::string(row.password_file) == "-") input << "new secret\n";
  // Closed before the run so that the lines are on disk; input.txt exists for every row, empty
  // when nothing reads standard input.
  input.close();

  const auto result = testing_support::RunProgram(
      {testing_support::ToolPath("pstcopy").string(), source.string(), copy.string(), "--format",
       "unicode", "--encryption", "none", "--source-password-file", row.source_password_file,
       "--password-file", row.password_file},
      work.path(), work.path() / "input.txt");
  // ASSERT stops the test here, so the copy is never opened when pstcopy failed.
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_NO_THROW(pst::Store::Open(copy, u"new secret"));
  try {
    // An empty password must be refused as wrong, which shows the copy is protected and not merely
    // openable.
    pst::Store::Open(copy, u"");
    // FAIL() does not throw; it records the failure and returns from the test.
    FAIL() << "the copy has no password";
  } catch (const pst::Error& error) {
    EXPECT_EQ(error.kind(), pst::ErrorKind::kWrongPassword);
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, CopyPassword, testing::ValuesIn(kPasswordSources),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CopyPasswordHelp, SaysWhyPasswordsAreBestReadFromAFile) {
  const auto result =
      testing_support::RunProgram({testing_support::ToolPath("pstcopy").string(), "--help"});
  // The help must name the file option and the reason for preferring it, the process list.
  EXPECT_NE(result.out.find("--password-file"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("process list"), std::string::npos) << result.out;
}

}  // namespace
}  // namespace tools_test
