#pragma once

// A whole PST file read by the engine and by the independent readers, checked
// on every fixture store and every corpus file (each suite instantiates it).

#include <gtest/gtest.h>

#include "support/store_file.h"

namespace tools_test {

class StoreFileReading : public testing::TestWithParam<testing_support::StoreFile> {};

}  // namespace tools_test
