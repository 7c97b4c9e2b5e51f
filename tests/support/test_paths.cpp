/*
 * Builds paths from the corpus folder and from folders fixed at build time, and makes uniquely
 * named temporary folders.
 */
#include "support/test_paths.h"

#include <random>
#include <system_error>

#include "support/corpus.h"

namespace testing_support {

std::filesystem::path SamplePath(const std::string& name) { return CorpusDir() / name; }

std::filesystem::path SourcePath(const std::string& relative) {
  return std::filesystem::path(PSTSPLIT_SOURCE_DIR) / relative;
}

std::filesystem::path ToolPath(const std::string& name) {
  return std::filesystem::path(PSTSPLIT_TOOLS_DIR) / name;
}

TempDir::TempDir() {
  std::random_device random;
  for (;;) {
    // create_directory returns false when the name already exists, so another random name is
    // tried; other errors throw.
    path_ = std::filesystem::temp_directory_path() /
            ("pstsplit-test-" + std::to_string(random()));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempDir::~TempDir() {
  std::error_code ignored;  // a leftover temporary folder is not worth failing a test
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace testing_support
