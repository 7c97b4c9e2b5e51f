/*
 * Shows a message box from any thread and maps its result to the program's dialog ids.
 * ShowMessageBox waits for the owner's running boxes, then on the UI thread answers at once for a
 * closing owner, passes the request to the innermost MessageResponder, or runs a QMessageBox.
 * Responders stack through g_responder and previous_; each records its requests and answers from
 * its queue, else from its defaults.
 */
#include "platform/message_box.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include "platform/dialog.h"
#include "platform/dialog_result.h"
#include "platform/modal_boxes.h"
#include "platform/ui_thread.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

MessageResponder* g_responder = nullptr;

// A box closed without a button reads as No for Yes/No and as OK otherwise; a closing owner gets
// the same answer.
int AnswerWhenClosed(const MessageRequest& request) {
  return request.buttons == MessageButtons::kYesNo ? kIdNo : kIdOk;
}

int RunMessageBox(const Dialog* owner, const MessageRequest& request) {
  // On the heap and guarded: should its owner's window go while it runs, Qt deletes it with
  // the window and its loop returns as closed, instead of freeing a stack object.
  QPointer<QMessageBox> box = new QMessageBox(
      request.icon == MessageIcon::kQuestion ? QMessageBox::Question : QMessageBox::Information,
      request.caption, request.text,
      request.buttons == MessageButtons::kYesNo ? QMessageBox::Yes | QMessageBox::No
                                                : QMessageBox::Ok,
      owner != nullptr ? owner->window() : nullptr);
  // Plain text, so a message containing markup characters shows as written.
  box->setTextFormat(Qt::PlainText);
  // Once shown, when its size is final: centred over its owner page.
  QPointer<QWidget> owner_window = owner != nullptr ? owner->window() : nullptr;
  // The zero timer fires once exec()'s event loop runs, after the box is shown; with the box as
  // context, the call is dropped if the box is deleted first.
  QTimer::singleShot(0, box, [box, owner_window] { CentreOver(*box, owner_window); });
  const RunningModalBox running(RunningModalBox::Kind::kBox, owner, [box] {
    if (box) box->reject();
  });
  const int button = box->exec();
  delete box.data();
  switch (button) {
    case QMessageBox::Yes: return kIdYes;
    case QMessageBox::No: return kIdNo;
    case QMessageBox::Ok: return kIdOk;
    default:
      // Any other result, as from a box closed without a button, takes the closed answer.
      return AnswerWhenClosed(request);
  }
}

}  // namespace

int ShowMessageBox(const Dialog* owner, const QString& text, const QString& caption,
                   MessageButtons buttons, MessageIcon icon) {
  const MessageRequest request{text, caption, buttons, icon, owner != nullptr};
  WaitForModalBoxes(nullptr, owner);
  return OnUiThread([&] {
    if (owner != nullptr && owner->IsClosing()) return AnswerWhenClosed(request);
    if (g_responder == nullptr) return RunMessageBox(owner, request);
    // A recorded box counts as open while the responder's observer runs.
    const RunningModalBox running(RunningModalBox::Kind::kBox, owner, [] {});
    return g_responder->Answer(request);
  });
}

MessageResponder::MessageResponder(int yes_no_answer)
    : yes_no_answer_(yes_no_answer), previous_(g_responder) {
  g_responder = this;
}

MessageResponder::~MessageResponder() { g_responder = previous_; }

void MessageResponder::QueueAnswer(int answer) {
  std::lock_guard lock(mutex_);
  queued_answers_.push_back(answer);
}

void MessageResponder::SetObserver(std::function<void(const MessageRequest&)> observer) {
  std::lock_guard lock(mutex_);
  observer_ = std::move(observer);
}

std::vector<MessageRequest> MessageResponder::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::vector<QString> MessageResponder::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<QString> texts;
  for (const MessageRequest& request : requests_) texts.push_back(request.text);
  return texts;
}

int MessageResponder::Answer(const MessageRequest& request) {
  std::function<void(const MessageRequest&)> observer;
  // With nothing queued, a Yes/No box gets yes_no_answer_ and any other box gets OK.
  int answer = kIdOk;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    observer = observer_;
    if (!queued_answers_.empty()) {
      answer = queued_answers_.front();
      queued_answers_.erase(queued_answers_.begin());
    } else if (request.buttons == MessageButtons::kYesNo) {
      answer = yes_no_answer_;
    }
  }
  // The observer is a copy taken under the lock and is called after the lock is released, so it
  // may call back into the responder, for example QueueAnswer, without deadlocking on the
  // non-recursive mutex.
  if (observer) observer(request);
  return answer;
}

}  // namespace platform
