#pragma once

// A whole PST file read by the engine and by the independent readers, checked
// on every fixture store and every corpus file (each suite instantiates it).

#include <gtest/gtest.h>

#include "support/store_file.h"

namespace tools_test {

// Files that pffinfo cannot open are left out.
class StoreFileReading : public testing::TestWithParam<testing_support::StoreFile> {
 protected:
  void SetUp() override;
};

}  // namespace tools_test
