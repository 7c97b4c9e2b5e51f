#pragma once

// The start of every split job: the source opened in a session of its own and
// an output session made for the new files.

#include "engines/job_options.h"

namespace engines {

class JobPage;
class StoreSession;

// COM on this thread (ended when the page leaves its running state), the
// source opened, an output session made. False when the job cannot go on: the
// page has shown why when the store component is missing.
bool StartSessions(JobPage& page, const JobOptions& options, StoreSession& source,
                   StoreSession& output);

// Tells the user the store component could not be created.
void ShowRegisterMessage(JobPage& page);

}  // namespace engines
