#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace platform {

// Opens a web address or a "mailto:" address with the desktop's handler; nothing goes through
// a shell. Failures are not reported (there is nothing the user could do about them here).
void OpenAddress(const QString& address);

// Shows the file selected in the desktop's file manager (freedesktop FileManager1 over D-Bus),
// or, when no file manager answers, opens the folder that holds it.
void ShowFileInFileManager(const QString& path);

// While one exists, OpenAddress and ShowFileInFileManager only record what they were asked
// (tests, and the process-level test hook). UI thread.
class DesktopRecorder {
 public:
  DesktopRecorder();
  ~DesktopRecorder();
  DesktopRecorder(const DesktopRecorder&) = delete;
  DesktopRecorder& operator=(const DesktopRecorder&) = delete;

  const QStringList& opened_addresses() const { return opened_addresses_; }
  const QStringList& shown_files() const { return shown_files_; }
  // Called with each request as it is recorded: "open " and the address, or "show " and the
  // file.
  void SetObserver(std::function<void(const QString& request)> observer) {
    observer_ = std::move(observer);
  }

 private:
  friend void OpenAddress(const QString&);
  friend void ShowFileInFileManager(const QString&);
  void Record(QStringList& list, const char* verb, const QString& target);

  QStringList opened_addresses_;
  QStringList shown_files_;
  std::function<void(const QString&)> observer_;
  DesktopRecorder* previous_;  // back in charge when this one goes
};

}  // namespace platform
