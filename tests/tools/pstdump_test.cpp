// pstdump's modes on files the engine writes: --summary's exact lines, and
// --check's exit codes (0 and no output for a sound file, 2 and one line on
// standard error for a file it cannot open).

#include <gtest/gtest.h>

#include <algorithm>

#include "pst/messaging/messaging.h"
#include "support/fixture_catalog.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::RunProgram;

TEST(PstdumpSummary, PrintsCountsAndPathsBelowTheStoreName) {
  testing_support::TempDir work;
  const auto file = work.path() / "summary.pst";
  {
    // The store lives in this block and is destroyed before pstdump opens the file.
    auto store = pst::Store::Create(
        file, {pst::Format::kAnsi, pst::Encryption::kHigh, u"Summary store", u""});
    const pst::Nid inbox = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
    store->AddFolder(inbox, u"Project", u"IPF.Note");
    store->AddMessage(inbox, {});
    store->AddMessage(inbox, {});
  }
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--summary", file.string()});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // Each folder line is its item count, a tab and its path below "\\Summary store"; Deleted Items
  // appears though never added, Inbox counts its two messages, and "items 2" totals them.
  EXPECT_EQ(result.out,
            "0\t\\\\Summary store\n"
            "0\t\\\\Summary store\\Deleted Items\n"
            "2\t\\\\Summary store\\Inbox\n"
            "0\t\\\\Summary store\\Inbox\\Project\n"
            "items 2\n"
            "attachments 0\n"
            "format ansi\n"
            "encryption high\n");
}

TEST(PstdumpCheck, SoundFileGivesNoProblems) {
  testing_support::TempDir work;
  const auto file = work.path() / "new.pst";
  pst::Store::Create(file, {pst::Format::kAnsi, pst::Encryption::kHigh, u"Checked", u""});
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--check", file.string()});
  EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
  // A sound file gives exit code 0 and no output at all.
  EXPECT_TRUE(result.out.empty()) << result.out;
}

TEST(PstdumpCheck, DamagedHeaderGivesExitCodeTwo) {
  testing_support::TempDir work;
  const auto damaged = testing_support::WriteDamagedHeaderFixture(work.path() / "damaged.pst");
  const auto result =
      RunProgram({testing_support::ToolPath("pstdump").string(), "--check", damaged.string()});
  EXPECT_EQ(result.exit_code, 2);
  // An unopenable file gives exit code 2 and exactly one newline on standard error.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

}  // namespace
}  // namespace tools_test
