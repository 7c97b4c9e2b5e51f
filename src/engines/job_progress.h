#pragma once

// The folder progress line of a job that walks the selected folders.

#include <QString>

namespace engines {

class JobPage;

// Both status texts shown empty and the item bar shown; the folder bar counts
// the folders, and is hidden when there is only one.
void StartFolderProgress(JobPage& page, int count);

// The status of the folder at `index` (from 0) of `count`, and the folder bar moved on.
void ShowFolderStarted(JobPage& page, int index, int count, const QString& folder_path);

}  // namespace engines
