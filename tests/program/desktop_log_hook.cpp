// Linked only into the tests' build of the program (pstsplit_under_test), never into
// the one that ships. With PSTSPLIT_TEST_DESKTOP_LOG set to a file path, web pages and
// the file manager are not opened: each request is appended to that file as one line,
// "open ADDRESS" or "show PATH". Unset, nothing changes.

#include <memory>

#include <QString>

#include "log_line.h"
#include "platform/desktop.h"

namespace {

std::unique_ptr<platform::DesktopRecorder> RecorderFromEnvironment() {
  const QString log_path = qEnvironmentVariable("PSTSPLIT_TEST_DESKTOP_LOG");
  if (log_path.isEmpty()) return nullptr;
  auto recorder = std::make_unique<platform::DesktopRecorder>();
  recorder->SetObserver([log_path](const QString& request) { AppendLogLine(log_path, request); });
  return recorder;
}

// Made before main runs and kept for the whole process, so main stays the shipped one.
const std::unique_ptr<platform::DesktopRecorder> g_recorder = RecorderFromEnvironment();

}  // namespace
