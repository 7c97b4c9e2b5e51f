#pragma once

// The node database of a whole PST file, checked on every fixture store and
// every corpus file (each suite instantiates it over its own files).

#include <gtest/gtest.h>

#include "support/store_file.h"

namespace pst::ndb {

class StoreFileDatabase : public ::testing::TestWithParam<testing_support::StoreFile> {};

// A file opens exactly when pffinfo opens it, and a damaged one is refused
// with a clear error.
class StoreFileOpening : public ::testing::TestWithParam<testing_support::StoreFile> {};

}  // namespace pst::ndb
