// What pstcopy does to the file it writes: nothing until the copy is complete.
// An existing target is replaced only by a finished copy, a failed copy leaves
// nothing behind, and the source is never the target, by any name.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <random>

#include "pst/messaging/messaging.h"
#include "support/file_bytes.h"
#include "support/pst_damage.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;

class CopyTarget : public testing::Test {
 protected:
  void SetUp() override {
    facts_ = testing_support::MakeDamageSource(source(), pst::Format::kUnicode);
    std::ofstream(target()) << "an older file";
  }

  testing_support::ProgramResult Copy(const fs::path& to) const {
    return testing_support::RunProgram({testing_support::ToolPath("pstcopy").string(),
                                        source().string(), to.string(), "--format", "ansi",
                                        "--encryption", "high"});
  }

  void Damage(const char* kind) {
    for (const auto& damage : testing_support::DamageKinds()) {
      std::mt19937 random(1);
      if (std::string(damage.name) == kind) damage.apply(source(), facts_, random);
    }
  }

  std::size_t FileCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(work_.path()), fs::directory_iterator()));
  }

  const fs::path& folder() const { return work_.path(); }
  fs::path source() const { return work_.path() / "source.pst"; }
  fs::path target() const { return work_.path() / "target.pst"; }

 private:
  testing_support::TempDir work_;
  testing_support::DamageSource facts_;
};

TEST_F(CopyTarget, FinishedCopyReplacesAnOlderFile) {
  const auto result = Copy(target());
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(pst::CheckFile(target()).empty());
  EXPECT_EQ(FileCount(), 2u);
}

TEST_F(CopyTarget, FailedCopyKeepsTheOlderFileAndLeavesNothing) {
  Damage("MissingRowNode");
  const auto result = Copy(target());
  EXPECT_EQ(result.exit_code, 2);
  EXPECT_EQ(testing_support::ReadFileBytes(target()), "an older file");
  EXPECT_EQ(FileCount(), 2u) << "a failed copy left a file behind";
}

TEST_F(CopyTarget, SourceIsNeverWrittenOver) {
  const std::string before = testing_support::ReadFileBytes(source());
  fs::create_symlink(source(), folder() / "link.pst");
  for (const fs::path& to : {source(), folder() / "." / "source.pst", folder() / "link.pst"}) {
    SCOPED_TRACE(to.string());
    const auto result = Copy(to);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("is the file being copied from"), std::string::npos) << result.err;
  }
  EXPECT_EQ(testing_support::ReadFileBytes(source()), before);
  EXPECT_EQ(FileCount(), 3u);
}

// A symbolic link at the target is followed: the file it names is replaced
// and the link stays a link.
TEST_F(CopyTarget, ReplacesTheFileALinkNamesAndKeepsTheLink) {
  const fs::path link = folder() / "link.pst";
  fs::create_symlink(target().filename(), link);
  const auto result = Copy(link);
  ASSERT_EQ(result.exit_code, 0) << result.err;
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(pst::CheckFile(target()).empty());
  EXPECT_EQ(FileCount(), 3u);
}

// Anything but a regular file at the target is refused and left as it was.
TEST_F(CopyTarget, RefusesWhatIsNotARegularFile) {
  const fs::path pipe = folder() / "pipe.pst";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const fs::path link_to_pipe = folder() / "link.pst";
  fs::create_symlink(pipe.filename(), link_to_pipe);
  for (const fs::path& to : {pipe, link_to_pipe}) {
    SCOPED_TRACE(to.string());
    const auto result = Copy(to);
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("is not a regular file"), std::string::npos) << result.err;
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_TRUE(fs::is_symlink(link_to_pipe));
  EXPECT_EQ(FileCount(), 4u) << "a refused copy left a file behind";
}

}  // namespace
}  // namespace tools_test
