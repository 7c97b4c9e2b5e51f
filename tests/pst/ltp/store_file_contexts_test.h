#pragma once

// The property and table contexts of a whole PST file, checked on every
// fixture store and every corpus file (each suite instantiates it).

#include <gtest/gtest.h>

#include <memory>

#include "pst/ndb/ndb.h"
#include "support/store_file.h"

namespace pst::ltp {

class StoreFileContexts : public ::testing::TestWithParam<testing_support::StoreFile> {
 protected:
  void SetUp() override;
  std::unique_ptr<ndb::Database> database_;
};

}  // namespace pst::ltp
