#pragma once

// A suite's own set-up, run once before its first test (after main has made
// the Qt application object).

#include <functional>

namespace testing_support {

// Registers `set_up`; returns true, so a file can register at its start-up:
//   const bool kSetUp = testing_support::RunBeforeTests([] { ... });
bool RunBeforeTests(std::function<void()> set_up);

}  // namespace testing_support
