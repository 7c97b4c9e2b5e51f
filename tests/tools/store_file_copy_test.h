#pragma once

// A whole PST file copied by pstcopy into each format and encryption, the copy
// judged by the independent readers; checked on every fixture store and every
// corpus file (each suite instantiates it).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/store_file.h"

namespace tools_test {

struct CopyCase {
  testing_support::StoreFile file;
  std::string format;      // pstcopy's --format: "unicode" or "ansi"
  std::string encryption;  // pstcopy's --encryption: "none", "compressible" or "high"
};

// Each file in each format and each encryption.
std::vector<CopyCase> CopyCases(const std::vector<testing_support::StoreFile>& files);
std::string CopyCaseName(const testing::TestParamInfo<CopyCase>& info);
// Names the row in test output instead of dumping its fields.
void PrintTo(const CopyCase& row, std::ostream* out);

class StoreFileCopy : public testing::TestWithParam<CopyCase> {};

}  // namespace tools_test
