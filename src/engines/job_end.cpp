#include "engines/job_end.h"

#include "engines/job_page.h"
#include "engines/lost_items.h"

namespace engines {

void EndJob(JobPage& page, const LostItems& lost, const QString& output_dir,
            const QStringList& files) {
  page.EndRunningState();
  if (page.IsClosing()) return;
  lost.Report(page);
  page.ShowResults(output_dir, files);
  page.ReturnToMainPage();
}

}  // namespace engines
