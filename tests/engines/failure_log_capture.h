#pragma once

// Collects the warnings of the failure log while it lives; other messages go
// on to the handler before it.

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

class FailureLogCapture {
 public:
  FailureLogCapture() {
    captured_ = &messages_;
    previous_ = qInstallMessageHandler(&Handle);
  }
  ~FailureLogCapture() {
    qInstallMessageHandler(previous_);
    captured_ = nullptr;
  }
  FailureLogCapture(const FailureLogCapture&) = delete;
  FailureLogCapture& operator=(const FailureLogCapture&) = delete;

  const QStringList& messages() const { return messages_; }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && context.category == QStringLiteral("pstsplit.failures"))
      captured_->append(text);
    else
      previous_(type, context, text);
  }

  static inline QStringList* captured_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
  QStringList messages_;
};
