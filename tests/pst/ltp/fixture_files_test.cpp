// The context checks over every fixture store.

#include "store_file_contexts_test.h"

namespace pst::ltp {
namespace {

INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileContexts,
                         ::testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);

}  // namespace
}  // namespace pst::ltp
