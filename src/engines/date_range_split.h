#pragma once

// The job that makes one new PST file per date range: the file of a range gets
// the messages of the selected folders whose date lies in it (in every file
// whose range holds it, when ranges overlap). The ranges are passed one after
// the other, each with an output session and a file of its own; the source
// stays open throughout, and each item's date is read once, on the first pass.

#include <vector>

#include <QString>
#include <QStringList>

#include "engines/date_range.h"
#include "engines/job_options.h"
#include "engines/lost_items.h"
#include "engines/message_dates.h"
#include "engines/output_naming.h"

namespace engines {

class JobPage;
class FolderPlaces;
class StoreSession;

// The file of the range at `index` (from 0) of the job's ranges:
// <output_dir>DateRangeBased<index>.pst, display name DATERANGEBASED<index>.PST.
NewPstName DateRangeFileName(const QString& output_dir, int index);

class DateRangeSplit {
 public:
  DateRangeSplit(JobPage& page, JobOptions options, std::vector<DateRange> ranges);

  // 1 when the job ended itself (results shown), 0 when it stopped before that.
  int Run();

 private:
  // Makes, fills and closes the file of each range until the page stops
  // running or a file cannot be made (the user is told), listing each file
  // made; once the disk is full, the ranges left are only counted.
  void WriteRangeFiles(StoreSession& source, StoreSession& output);
  // False when the file of the range could not be made (a full disk noted).
  bool WriteRangeFile(StoreSession& source, StoreSession& output, const NewPstName& name,
                      const DateRange& range);
  void CopySelectedFolders(StoreSession& source, StoreSession& output, const FolderPlaces& places,
                           const DateRange& range);
  void Attach() const;
  // The results before the page leaves its running state, then the main page.
  void EndJob(StoreSession& source);

  JobPage& page_;
  JobOptions options_;
  std::vector<DateRange> ranges_;
  MessageDates dates_;
  LostItems lost_;
  QStringList m_arrNewPstPaths;  // the files made, in range order
  QStringList m_arrNewPstNames;  // their display names, at the same positions
  bool failed_ = false;          // a range's session or file could not be made
};

int SplitByDateRangeSeparate(JobPage& page, const JobOptions& options,
                             const std::vector<DateRange>& ranges);

}  // namespace engines
