#include "platform/file_dialogs.h"

#include <QFileDialog>

#include "platform/dialog.h"
#include "platform/ui_thread.h"

namespace platform {
namespace {

FileDialogResponder* g_responder = nullptr;

QWidget* OwnerWindow(const Dialog* owner) { return owner != nullptr ? owner->window() : nullptr; }

QString RunFileDialog(const Dialog* owner, const FileDialogRequest& request) {
  if (request.kind == FileDialogKind::kFolder)
    return QFileDialog::getExistingDirectory(OwnerWindow(owner), request.title);
  QFileDialog dialog(OwnerWindow(owner), request.title, QString(), request.filter);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AskFileToOpen(const Dialog* owner, const QString& filter) {
  const FileDialogRequest request{FileDialogKind::kOpenFile, QString(), filter, owner != nullptr};
  return OnUiThread([&] {
    return g_responder != nullptr ? g_responder->Answer(request) : RunFileDialog(owner, request);
  });
}

QString AskFolder(const Dialog* owner, const QString& title) {
  const FileDialogRequest request{FileDialogKind::kFolder, title, QString(), owner != nullptr};
  return OnUiThread([&] {
    return g_responder != nullptr ? g_responder->Answer(request) : RunFileDialog(owner, request);
  });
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
  return queued_answers_.isEmpty() ? QString() : queued_answers_.takeFirst();
}

}  // namespace platform
