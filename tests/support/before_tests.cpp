/*
 * Wraps a set-up callback in a gtest global environment whose SetUp calls it before any test runs.
 * RunBeforeTests registers it and returns true so a namespace-scope constant can trigger
 * registration.
 */
#include "support/before_tests.h"

#include <gtest/gtest.h>

#include <utility>

namespace testing_support {

namespace {

class SetUpOnce : public testing::Environment {
 public:
  explicit SetUpOnce(std::function<void()> set_up) : set_up_(std::move(set_up)) {}
  void SetUp() override { set_up_(); }

 private:
  std::function<void()> set_up_;
};

}  // namespace

bool RunBeforeTests(std::function<void()> set_up) {
  testing::AddGlobalTestEnvironment(new SetUpOnce(std::move(set_up)));
  return true;
}

}  // namespace testing_support
