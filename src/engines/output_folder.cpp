#include "engines/output_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "engines/output_naming.h"
#include "store/failure_log.h"

namespace engines {

namespace {

// A new entry reaches the disk with its folder's own sync, not the entry's.
void SyncFolder(const QString& folder) {
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0)
    qCWarning(lcFailures) << "the folder" << folder
                          << "could not be synced:" << std::strerror(errno);
  if (fd >= 0) ::close(fd);
}

}  // namespace

QString MakeOutputFolder(const QString& destination, const QString& prefix,
                         const QDateTime& local_start, QString* problem) {
  QString stamped = OutputFolderPath(destination, prefix, local_start);
  stamped.chop(1);  // the closing '/'
  QString folder = stamped;
  // mkdir alone tells a free name: two jobs never both get one.
  for (int n = 2; ::mkdir(QFile::encodeName(folder).constData(), 0777) != 0; ++n) {
    if (errno != EEXIST) {
      *problem =
          QStringLiteral(
              "The folder %1 for the new PST files could not be made: %2.\nPlease select "
              "a destination you can write to, with free space.")
              .arg(QDir::toNativeSeparators(folder), QString::fromLocal8Bit(std::strerror(errno)));
      return {};
    }
    folder = stamped + u'_' + QString::number(n);
  }
  SyncFolder(QFileInfo(folder).absolutePath());
  return folder + u'/';
}

}  // namespace engines
