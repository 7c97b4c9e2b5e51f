// The corpus suite's main: without the corpus folder it has nothing to run,
// so it lists no test at all (scripts/test says which folder it looked for).

#include <gtest/gtest.h>

#include <filesystem>

#include "support/corpus.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  std::error_code error;
  if (!std::filesystem::is_directory(testing_support::CorpusDir(), error))
    GTEST_FLAG_SET(filter, "-*");
  return RUN_ALL_TESTS();
}
