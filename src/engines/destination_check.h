#pragma once

// The destination folder a job writes into, checked before the job starts.

#include <QString>

namespace engines {

// What keeps `destination` from taking a job's new files, as a message for the
// user that says what to do; empty when it is an existing folder that can be
// written to.
QString DestinationProblem(const QString& destination);

// The message for a new PST file that could not be created; `reason` is the
// technical cause, shown on a line of its own.
QString FileNotCreatedMessage(const QString& path, const QString& reason);

}  // namespace engines
