/*
 * Sets up and moves the folder progress line. StartFolderProgress runs once before
 * ShowFolderStarted is called for each folder, since it sets the folder bar's range.
 */
#include "engines/job_progress.h"

#include "engines/job_page.h"

namespace engines {

void StartFolderProgress(JobPage& page, int count) {
  page.ShowStatus(ProgressLine::kFolder);
  page.ShowStatus(ProgressLine::kItem);
  page.ShowBar(ProgressLine::kItem, true);
  if (count == 1) {
    page.ShowBar(ProgressLine::kFolder, false);
    return;
  }
  page.ShowBar(ProgressLine::kFolder, true);
  page.SetBarRange(ProgressLine::kFolder, count);
}

void ShowFolderStarted(JobPage& page, int index, int count, const QString& folder_path) {
  page.SetStatus(ProgressLine::kFolder, QStringLiteral("Please wait while ") + folder_path +
                                            QStringLiteral(" is processing......"));
  // Only a bar that StartFolderProgress showed (count above 1) moves: folder index 2 of 5 sets
  // position 3.
  if (count > 1) page.SetBarPosition(ProgressLine::kFolder, index + 1);
}

}  // namespace engines
