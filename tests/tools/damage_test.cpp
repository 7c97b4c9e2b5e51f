// Each kind of damage that once found a fault, done to a file the engine
// wrote: the checker finds at least what the reader rejects, and pstcopy
// either copies what it can read into a file that passes the check and is no
// larger than the source holds, or fails with one line and leaves nothing.

#include <gtest/gtest.h>

#include "support/pst_damage.h"
#include "support/test_paths.h"

namespace tools_test {
namespace {

using testing_support::DamageKind;

class Damaged : public testing::TestWithParam<DamageKind> {};

TEST_P(Damaged, CheckSeesWhatReadingRejectsAndCopyStaysSound) {
  for (unsigned seed = 1; seed <= 3; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    testing_support::TempDir work;
    const auto source = work.path() / "source.pst";
    const auto facts = testing_support::MakeDamageSource(source, pst::Format::kUnicode);
    std::mt19937 random(seed);
    GetParam().apply(source, facts, random);
    for (const auto& finding : testing_support::DamageFindings(source)) ADD_FAILURE() << finding;
  }
}

INSTANTIATE_TEST_SUITE_P(Tools, Damaged, testing::ValuesIn(testing_support::DamageKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools_test
