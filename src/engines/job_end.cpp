/*
 * Ends a split job: the outcome is fixed first, while the running flag still tells a Stop apart.
 * Then the page leaves its running state and, unless it is closing, reports lost items and shows
 * the results.
 */
#include "engines/job_end.h"

#include <QFileInfo>

#include "engines/job_page.h"
#include "engines/lost_items.h"

namespace engines {

QStringList ExistingFiles(const QStringList& files) {
  QStringList existing;
  for (const QString& file : files)
    if (QFileInfo::exists(file)) existing.append(file);
  return existing;
}

void EndJob(JobPage& page, const LostItems& lost, const QString& output_dir,
            const QStringList& files, int selected_items, bool failed) {
  // Only Stop clears the running flag before the job's end.
  const JobOutcome outcome{!page.IsRunning() && !failed, failed, lost.copied(), selected_items,
                           lost.count()};
  page.EndRunningState();
  // A closing page shows nothing more, but its running state was still ended above.
  if (page.IsClosing()) return;
  lost.Report(page, output_dir);
  page.ShowResults(output_dir, ExistingFiles(files), outcome);
  page.ReturnToMainPage();
}

}  // namespace engines
