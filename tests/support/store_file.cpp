/*
 * Gives each test row its file, from the corpus path when one is set and from the fixture catalog
 * otherwise, and names the rows in GoogleTest output.
 */
#include "support/store_file.h"

#include "com/text.h"
#include "support/fixture_catalog.h"
#include "support/row_name.h"

namespace testing_support {

std::filesystem::path StoreFile::Path() const {
  return corpus_path.empty() ? FixturePath(name) : corpus_path;
}

void PrintTo(const StoreFile& file, std::ostream* out) { *out << file.name; }

std::string StoreFileRowName(const testing::TestParamInfo<StoreFile>& info) {
  return RowName(info.param.name);
}

std::vector<StoreFile> FixtureFiles() {
  std::vector<StoreFile> files;
  for (const auto& name : FixtureNames())
    files.push_back({name, {}, com::ToUtf8(DescribeFixture(name).password)});
  return files;
}

}  // namespace testing_support
