/*
 * Test hooks exist only when PSTSPLIT_TEST_MESSAGE_LOG is set; each message-box request's text is
 * then appended there as one UTF-8 line.
 */
#include "app/test_hooks.h"

#include <QFile>
#include <QString>

#include "platform/message_box.h"

TestHooks::TestHooks() : responder_(std::make_unique<platform::MessageResponder>()) {}

TestHooks::~TestHooks() = default;

std::unique_ptr<TestHooks> TestHooks::FromEnvironment() {
  const QString log_path = qEnvironmentVariable("PSTSPLIT_TEST_MESSAGE_LOG");
  if (log_path.isEmpty()) return nullptr;
  std::unique_ptr<TestHooks> hooks(new TestHooks());
  hooks->responder_->SetObserver([log_path](const platform::MessageRequest& request) {
    QFile log(log_path);
    // The file is reopened for each request, and a failed open drops that line silently.
    if (log.open(QIODevice::Append | QIODevice::Text))
      log.write((request.text + QLatin1Char('\n')).toUtf8());
  });
  return hooks;
}
