/*
 * Passes open-address and show-file requests to the desktop on the UI thread, unless a
 * DesktopRecorder exists. Recorders stack through g_recorder and each one's previous_. The newest
 * recorder takes the requests, and the one before it takes over when it is destroyed.
 */
#include "platform/desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/ui_thread.h"

namespace platform {
namespace {

// The newest live recorder, or null when there is none.
DesktopRecorder* g_recorder = nullptr;

bool AskFileManagerToShow(const QString& path) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"),
      QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  // ShowItems takes a list of file URIs and a startup id. The empty string passes no id.
  call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()}
       << QString();
  // Blocks for a reply for up to 5000 ms. An error reply or a timeout gives false.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
  return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

DesktopRecorder::DesktopRecorder() : previous_(g_recorder) { g_recorder = this; }

// Restoring previous_ assumes that recorders are destroyed in the reverse order of their creation.
DesktopRecorder::~DesktopRecorder() { g_recorder = previous_; }

void DesktopRecorder::Record(QStringList& list, const char* verb, const QString& target) {
  list << target;
  if (observer_) observer_(QLatin1String(verb) + QLatin1Char(' ') + target);
}

void OpenAddress(const QString& address) {
  OnUiThread([&] {
    if (g_recorder != nullptr) {
      g_recorder->Record(g_recorder->opened_addresses_, "open", address);
      return;
    }
    QDesktopServices::openUrl(QUrl(address));
  });
}

void ShowFileInFileManager(const QString& path) {
  OnUiThread([&] {
    if (g_recorder != nullptr) {
      g_recorder->Record(g_recorder->shown_files_, "show", path);
      return;
    }
    // The fallback opens the folder that holds the file, not the file itself.
    if (AskFileManagerToShow(path)) return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
  });
}

}  // namespace platform
