#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include <QString>

namespace platform {

class Dialog;

enum class MessageButtons { kOk, kYesNo };
enum class MessageIcon { kInformation, kQuestion };

struct MessageRequest {
  QString text;
  QString caption;
  MessageButtons buttons = MessageButtons::kOk;
  MessageIcon icon = MessageIcon::kInformation;
  bool has_owner = false;
};

// Shows a message box owned by `owner` (null: no owner) and returns the button pressed:
// kIdOk, kIdYes or kIdNo (closing a Yes/No box answers kIdNo). From any thread: it runs on
// the UI thread while the caller waits; a worker's box waits until no other box is open. A box
// over a closing owner is not shown and answers kIdNo (kIdOk).
int ShowMessageBox(const Dialog* owner, const QString& text, const QString& caption,
                   MessageButtons buttons, MessageIcon icon);

// While one exists, message boxes are not shown: each is recorded and answered, with the
// next queued answer or else the default (kIdOk for OK boxes, `yes_no_answer` for Yes/No
// boxes). For UI tests, and for the process-level test hook.
class MessageResponder {
 public:
  explicit MessageResponder(int yes_no_answer = 6 /* kIdYes */);
  ~MessageResponder();
  MessageResponder(const MessageResponder&) = delete;
  MessageResponder& operator=(const MessageResponder&) = delete;

  void QueueAnswer(int answer);
  // Called with each request as it arrives (on the UI thread).
  void SetObserver(std::function<void(const MessageRequest&)> observer);

  std::vector<MessageRequest> requests() const;
  std::vector<QString> texts() const;

 private:
  friend int ShowMessageBox(const Dialog*, const QString&, const QString&, MessageButtons,
                            MessageIcon);
  int Answer(const MessageRequest& request);

  mutable std::mutex mutex_;  // guards the fields below; tests read them from any thread
  int yes_no_answer_;
  std::vector<int> queued_answers_;
  std::vector<MessageRequest> requests_;
  std::function<void(const MessageRequest&)> observer_;
  MessageResponder* previous_;  // back in charge when this one goes
};

}  // namespace platform
