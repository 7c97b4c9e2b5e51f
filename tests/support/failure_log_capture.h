#pragma once

#include <cstring>

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings logged on lcFailures ("pstsplit.failures") while it
// lives; every other message goes on to the handler that was installed before.
// One at a time, on the thread that logs.
class FailureLogCapture {
 public:
  FailureLogCapture() : previous_(qInstallMessageHandler(&Handle)) { active_ = this; }
  ~FailureLogCapture() {
    active_ = nullptr;
    qInstallMessageHandler(previous_);
  }
  FailureLogCapture(const FailureLogCapture&) = delete;
  FailureLogCapture& operator=(const FailureLogCapture&) = delete;

  const QStringList& messages() const { return messages_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (active_ && type == QtWarningMsg && context.category &&
        std::strcmp(context.category, "pstsplit.failures") == 0) {
      active_->messages_.append(text);
      return;
    }
    if (active_ && active_->previous_) active_->previous_(type, context, text);
  }

  static inline FailureLogCapture* active_ = nullptr;
  QtMessageHandler previous_;
  QStringList messages_;
};
