#pragma once

// A whole PST file read through the store component, checked on every fixture
// store and every corpus file (each suite instantiates it).

#include <gtest/gtest.h>

#include "component_session.h"
#include "support/store_file.h"

class StoreFileWalk : public testing::TestWithParam<testing_support::StoreFile> {
 protected:
  store_test::ComponentThread thread_;
};
