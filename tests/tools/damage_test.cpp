// Each kind of damage that once found a fault, done to a file the engine
// wrote: the checker finds at least what the reader rejects, and pstcopy
// either copies what it can read into a file that passes the check and is no
// larger than the source holds, or fails with one line and leaves nothing.

#include <gtest/gtest.h>

#include "pst/messaging/messaging.h"
#include "support/pst_damage.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

namespace fs = std::filesystem;
using testing_support::DamageKind;

// Room for the copy's own nodes and tables beyond what the source holds.
constexpr std::uintmax_t kCopyOverhead = 1 << 20;

std::string LastLine(const std::string& text) {
  const auto end = text.find_last_not_of('\n');
  if (end == std::string::npos) return {};
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - start);
}

std::vector<std::string> CheckOrOpenFailure(const fs::path& file) {
  try {
    return pst::CheckFile(file);
  } catch (const pst::Error& error) {
    return {error.what()};
  }
}

class Damaged : public testing::TestWithParam<DamageKind> {};

TEST_P(Damaged, CheckSeesWhatReadingRejectsAndCopyStaysSound) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::TempDir work;
    const fs::path source = work.path() / "source.pst";
    const fs::path copy = work.path() / "copy.pst";
    const auto facts = testing_support::MakeDamageSource(source, pst::Format::kUnicode);
    std::mt19937 random(seed);
    GetParam().apply(source, facts, random);

    // Time and memory bounded by what the file holds, whatever its header claims.
    const auto problems = CheckOrOpenFailure(source);
    if (testing_support::ReadingRejects(source))
      EXPECT_FALSE(problems.empty()) << "the checker missed what reading rejects";

    const auto result =
        testing_support::RunProgram({testing_support::ToolPath("pstcopy").string(),
                                     source.string(), copy.string(), "--format", "unicode",
                                     "--encryption", "none"});
    if (result.exit_code == 0) {
      const auto problems = pst::CheckFile(copy);
      EXPECT_TRUE(problems.empty()) << problems.front();
      const auto source_size = fs::file_size(source);
      EXPECT_LE(fs::file_size(copy), source_size + kCopyOverhead);
    } else {
      EXPECT_EQ(result.exit_code, 2) << result.err;
      EXPECT_EQ(LastLine(result.err).rfind("pstcopy: cannot copy", 0), 0u) << result.err;
      EXPECT_FALSE(fs::exists(copy));
      EXPECT_EQ(std::distance(fs::directory_iterator(work.path()), fs::directory_iterator()), 1)
          << "a failed copy left a file behind";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, Damaged, testing::ValuesIn(testing_support::DamageKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools_test
