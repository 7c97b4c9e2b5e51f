#include "engines/destination_check.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace engines {

QString DestinationProblem(const QString& destination) {
  const QFileInfo info(destination);
  if (destination.isEmpty() || !info.exists())
    return QStringLiteral("Please select valid destination path to save new PST files.");
  if (!info.isDir())
    return QStringLiteral(
               "%1 is a file, not a folder. Please select a folder to save the new "
               "PST files in.")
        .arg(QDir::toNativeSeparators(destination));
  // Permission bits do not tell a read-only file system or a refusing ACL: a
  // file is made and removed again to be sure.
  QTemporaryFile probe(QDir(destination).filePath(QStringLiteral(".pstsplit-XXXXXX")));
  if (!probe.open())
    return QStringLiteral(
               "The new PST files cannot be saved in %1: %2.\nPlease select a folder "
               "you can write to.")
        .arg(QDir::toNativeSeparators(destination), probe.errorString());
  return {};
}

QString FileNotCreatedMessage(const QString& path, const QString& reason) {
  return QStringLiteral(
             "The new PST file %1 could not be created. Make sure the destination "
             "folder can be written to and has free space, then split again.\n%2")
      .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace engines
