// Linked only into the tests' build of the program (pstsplit_under_test), never into
// the one that ships. With PSTSPLIT_TEST_MESSAGE_LOG set to a file path, message boxes
// are not shown: each is answered (Yes for questions) and its text appended to that
// file as one line. Unset, nothing changes.

#include <memory>

#include <QString>

#include "log_line.h"
#include "platform/message_box.h"

namespace {

std::unique_ptr<platform::MessageResponder> ResponderFromEnvironment() {
  const QString log_path = qEnvironmentVariable("PSTSPLIT_TEST_MESSAGE_LOG");
  if (log_path.isEmpty()) return nullptr;
  auto responder = std::make_unique<platform::MessageResponder>();
  responder->SetObserver([log_path](const platform::MessageRequest& request) {
    AppendLogLine(log_path, request.text);
  });
  return responder;
}

// Made before main runs and kept for the whole process, so main stays the shipped one.
const std::unique_ptr<platform::MessageResponder> g_responder = ResponderFromEnvironment();

}  // namespace
