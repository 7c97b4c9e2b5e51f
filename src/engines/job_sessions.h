#pragma once

// The start of every split job: the source opened in a session of its own and
// an output session made for the new files.

#include <QString>

#include "engines/job_options.h"

namespace engines {

class JobPage;
class StoreSession;

// COM on this thread (ended when the page leaves its running state), the
// source opened, an output session made. False when the job cannot go on: the
// page has shown why when the store component is missing.
bool StartSessions(JobPage& page, const JobOptions& options, StoreSession& source,
                   StoreSession& output);

// Opens the source read as it is in `source`, made by Create(). Raises
// RdoDispatchException when it cannot be opened (a password missing or wrong).
void OpenSource(StoreSession& source, const JobOptions& options);

// What the user is told when the store component could not be created.
QString RegisterMessage();
void ShowRegisterMessage(JobPage& page);

}  // namespace engines
