/*
 * Asks the user for a file to open or a folder. Ask waits for the owner's running boxes, then on
 * the UI thread either hands the request to the innermost FileDialogResponder or runs a
 * QFileDialog. Responders stack through g_responder and previous_, so destroying one restores the
 * one before. A closing owner gets an empty answer and no dialog.
 */
#include "platform/file_dialogs.h"

#include <QFileDialog>
#include <QPointer>

#include "platform/dialog.h"
#include "platform/modal_boxes.h"
#include "platform/ui_thread.h"

namespace platform {
namespace {

FileDialogResponder* g_responder = nullptr;

QWidget* OwnerWindow(const Dialog* owner) { return owner != nullptr ? owner->window() : nullptr; }

QString RunFileDialog(const Dialog* owner, const FileDialogRequest& request) {
  // On the heap and guarded, as a message box: its owner's window may go while it runs.
  QPointer<QFileDialog> dialog =
      new QFileDialog(OwnerWindow(owner), request.title, QString(), request.filter);
  if (request.kind == FileDialogKind::kFolder) {
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
  } else {
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
  }
  const RunningModalBox running(RunningModalBox::Kind::kBox, owner, [dialog] {
    if (dialog) dialog->reject();
  });
  // exec() is evaluated first; the check on dialog afterwards catches a dialog deleted with its
  // owner's window while it ran, which counts as cancelled, so selectedFiles() is never read from
  // a freed object.
  const bool accepted = dialog->exec() == QDialog::Accepted && dialog;
  const QStringList chosen = accepted ? dialog->selectedFiles() : QStringList();
  delete dialog.data();
  return chosen.isEmpty() ? QString() : chosen.constFirst();
}

QString Ask(const Dialog* owner, const FileDialogRequest& request) {
  // The same check is made again on the UI thread, since the owner may have begun closing while
  // this thread waited.
  if (owner != nullptr && owner->IsClosing()) return QString();
  WaitForModalBoxes(nullptr, owner);
  return OnUiThread([&] {
    if (owner != nullptr && owner->IsClosing()) return QString();
    return g_responder != nullptr ? g_responder->Answer(request) : RunFileDialog(owner, request);
  });
}

}  // namespace

QString AskFileToOpen(const Dialog* owner, const QString& filter) {
  return Ask(owner, {FileDialogKind::kOpenFile, QString(), filter, owner != nullptr});
}

QString AskFolder(const Dialog* owner, const QString& title) {
  return Ask(owner, {FileDialogKind::kFolder, title, QString(), owner != nullptr});
}

FileDialogResponder::FileDialogResponder() : previous_(g_responder) { g_responder = this; }

FileDialogResponder::~FileDialogResponder() { g_responder = previous_; }

void FileDialogResponder::QueueAnswer(const QString& path) {
  std::lock_guard lock(mutex_);
  queued_answers_.append(path);
}

std::vector<FileDialogRequest> FileDialogResponder::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

QString FileDialogResponder::Answer(const FileDialogRequest& request) {
  std::lock_guard lock(mutex_);
  requests_.push_back(request);
  // Answers are used once, oldest first; with none queued the request gets an empty path, which
  // callers read as cancelled.
  return queued_answers_.isEmpty() ? QString() : queued_answers_.takeFirst();
}

}  // namespace platform
