#pragma once

// The jobs that write everything they copy into one new PST file: every
// selected folder, the chosen senders' messages, the messages in the chosen
// date ranges. One pipeline; the modes differ in the file's stem, the copy rule
// and what a failed attach to the mail profile does.

#include <vector>

#include <QString>
#include <QStringList>

#include "engines/date_range.h"
#include "engines/item_copier.h"
#include "engines/job_options.h"
#include "engines/lost_items.h"

namespace engines {

class JobPage;
class FolderPlaces;
class StoreSession;
struct NewPstName;

class SingleFileSplit {
 public:
  // What a failed attach to the mail profile does.
  enum class AttachFailure { kEndsJob, kIgnored };

  // The new file is <output_dir><stem>.pst, or the first free numbered name.
  SingleFileSplit(JobPage& page, JobOptions options, QString stem, CopyRule rule,
                  AttachFailure attach_failure);

  // 1 when the job ended itself (results shown), 0 when it stopped before that.
  int Run();

 private:
  void CopySelectedFolders(StoreSession& source, StoreSession& output, const FolderPlaces& places);
  void Attach(const NewPstName& name) const;

  JobPage& page_;
  JobOptions options_;
  QString stem_;
  CopyRule rule_;
  AttachFailure attach_failure_;
  LostItems lost_;
};

// The modes, each a one-file job as the page starts it.
int SplitToSinglePst(JobPage& page, const JobOptions& options);
int SplitBySender(JobPage& page, const JobOptions& options, const QStringList& senders);
int SplitByDateRangeSingle(JobPage& page, const JobOptions& options,
                           const std::vector<DateRange>& ranges);

}  // namespace engines
