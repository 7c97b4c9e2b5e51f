#pragma once

// The job that makes one new PST file per selected folder, named after the
// folder, each attached to the mail profile as soon as it is done.

#include <QStringList>

#include "engines/job_options.h"
#include "engines/lost_items.h"

namespace engines {

class JobPage;
class ProfileAttacher;
class StoreSession;

class SeparateFolderSplit {
 public:
  SeparateFolderSplit(JobPage& page, JobOptions options);

  // 1 when the job ended itself (results shown), 0 when it stopped before that.
  int Run();

 private:
  // The new files, one per folder reached before the page stopped, in order;
  // a folder whose file could not be made is passed over and not listed.
  QStringList WriteFolderFiles(StoreSession& source, StoreSession& output,
                               ProfileAttacher& profile);

  JobPage& page_;
  JobOptions options_;
  LostItems lost_;
};

int SplitSeparateFolders(JobPage& page, const JobOptions& options);

}  // namespace engines
