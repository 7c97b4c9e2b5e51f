#pragma once

// A PST file that a table of tests runs over: one of the named fixture stores
// (support/fixture_catalog.h) or a file of the real-world corpus
// (support/corpus.h). The same checks run on both.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace testing_support {

struct StoreFile {
  std::string name;                   // fixture name or corpus file name; the row's name
  std::filesystem::path corpus_path;  // empty for a fixture
  std::string password;               // UTF-8; empty when the store has none

  // A fixture's file is written on first use.
  std::filesystem::path Path() const;
};

// Names the row in test output instead of dumping its fields.
void PrintTo(const StoreFile& file, std::ostream* out);

std::string StoreFileRowName(const testing::TestParamInfo<StoreFile>& info);

// Every named fixture store with its password.
std::vector<StoreFile> FixtureFiles();

}  // namespace testing_support
