#pragma once

#include <mutex>
#include <vector>

#include <QString>
#include <QStringList>

namespace platform {

class Dialog;

enum class FileDialogKind { kOpenFile, kFolder };

struct FileDialogRequest {
  FileDialogKind kind = FileDialogKind::kOpenFile;
  QString title;   // empty: the dialog's own
  QString filter;  // open-file only: "Name (pattern ...)"
  bool has_owner = false;
};

// An open-file dialog owned by `owner` (null: no owner) offering the one filter
// "Name (pattern ...)": the full path the user chose, which need not exist, or
// empty when cancelled. From any thread: it runs on the UI thread while the
// caller waits.
QString AskFileToOpen(const Dialog* owner, const QString& filter);

// A folder-browse dialog owned by `owner` with the title: the folder the user
// chose, or empty when cancelled. From any thread, as AskFileToOpen.
QString AskFolder(const Dialog* owner, const QString& title);

// While one exists, file dialogs are not shown: each is recorded and answered
// with the next queued path, or cancelled when none is left. For UI tests.
class FileDialogResponder {
 public:
  FileDialogResponder();
  ~FileDialogResponder();
  FileDialogResponder(const FileDialogResponder&) = delete;
  FileDialogResponder& operator=(const FileDialogResponder&) = delete;

  // What the next dialog answers, as the user would pick or type it; an empty
  // path cancels.
  void QueueAnswer(const QString& path);
  std::vector<FileDialogRequest> requests() const;

  // Records the request and gives the next queued answer; the platform's dialogs call this
  // in place of showing themselves.
  QString Answer(const FileDialogRequest& request);

 private:
  mutable std::mutex mutex_;  // guards the fields below; tests read them from any thread
  QStringList queued_answers_;
  std::vector<FileDialogRequest> requests_;
  FileDialogResponder* previous_;  // back in charge when this one goes
};

}  // namespace platform
