#pragma once

#include <memory>

namespace platform {
class MessageResponder;
}  // namespace platform

// Process-level test hook. With PSTSPLIT_TEST_MESSAGE_LOG set to a file path, message boxes
// are not shown: each is answered (Yes for questions) and its text appended to that file as
// one line. Unset, nothing changes.
class TestHooks {
 public:
  static std::unique_ptr<TestHooks> FromEnvironment();
  ~TestHooks();

 private:
  TestHooks();
  std::unique_ptr<platform::MessageResponder> responder_;
};
