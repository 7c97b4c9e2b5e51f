#pragma once

// The job's output folder, new for every job.

#include <QDateTime>
#include <QString>

namespace engines {

// Makes <destination>/<prefix><time stamp>/ (OutputFolderPath) or, when that
// name is taken already (a job started in the same second, or in the hour
// the clocks go back), the first free of <...stamp>_2/, <...stamp>_3/ ...:
// a job never writes into another job's files. The destination is synced
// once the folder is in it, so the folder survives a crash. Gives its path,
// ending with '/'; or, when it cannot be made, an empty path and in `problem`
// a message for the user that says what to do.
QString MakeOutputFolder(const QString& destination, const QString& prefix,
                         const QDateTime& local_start, QString* problem);

}  // namespace engines
