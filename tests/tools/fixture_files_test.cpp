// The reading checks over every fixture store, and pstdump on files it cannot read.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "pst/messaging/messaging.h"
#include "store_file_copy_test.h"
#include "store_file_reading_test.h"
#include "support/fixture_catalog.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;

INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileReading,
                         testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);
INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileCopy,
                         testing::ValuesIn(CopyCases(testing_support::FixtureFiles())),
                         CopyCaseName);

// WriteDamagedHeaderFixture writes a file whose header check fails; pstdump must print nothing on
// standard output and exactly one line on standard error that names the CRC.
TEST(UnreadableFile, DamagedHeaderGivesOneClearLine) {
  testing_support::TempDir work;
  const auto damaged = testing_support::WriteDamagedHeaderFixture(work.path() / "damaged.pst");
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--summary", damaged.string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_TRUE(result.out.empty());
  ASSERT_FALSE(result.err.empty());
  // The first newline is the last character only when standard error is a single line ending in a
  // newline; the emptiness check above comes first so that size() - 1 cannot wrap.
  EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
  EXPECT_NE(result.err.find("CRC"), std::string::npos) << result.err;
}

struct UnreadableCase {
  const char* name;
  // The write chooses by text, not by keep_bytes: "Empty" has a non-null empty text, so it yields
  // a zero-byte file.
  std::size_t keep_bytes;  // of a good file; 0 with text: write the text instead
  const char* text;
};

constexpr UnreadableCase kUnreadable[] = {
    {"NotPst", 0, "This is a text file, not a PST file.\n"},
    {"Empty", 0, ""},
    {"TruncatedInHeader", 300, nullptr},
    {"TruncatedAfterHeader", 20000, nullptr},
};

TEST(UnreadableFile, GivesExitCodeTwoAndOneLine) {
  testing_support::TempDir work;
  const auto good = testing_support::FixturePath(testing_support::kMailbox);
  for (const auto& row : kUnreadable) {
    SCOPED_TRACE(row.name);
    const auto file = work.path() / (std::string(row.name) + ".pst");
    {
      std::ofstream out(file, std::ios::binary);
      if (row.text) {
        out << row.text;
      } else {
        std::ifstream in(good, std::ios::binary);
        // The string is filled with zero bytes first; if the mailbox fixture were shorter than
        // keep_bytes, the unread tail would still be written as zeros.
        std::string bytes(row.keep_bytes, '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out << bytes;
      }
    }
    const auto result = RunProgram({testing_support::ToolPath("pstdump").string(), file.string()});
    EXPECT_EQ(result.exit_code, 2);
    // Unlike the header test, this counts newlines: exactly one, wherever it falls.
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  }
}

// ansi_many_folders is a password-protected fixture, and no --password is passed, so pstdump must
// refuse and say why.
TEST(UnreadableFile, ProtectedStoreWithoutItsPasswordIsRefused) {
  const auto path = testing_support::FixturePath("ansi_many_folders");
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--summary", path.string()});
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_NE(result.err.find("password"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace tools_test
