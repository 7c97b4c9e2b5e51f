#pragma once

// The end of a job the engine carried out.

#include <QString>
#include <QStringList>

namespace engines {

class JobPage;
class LostItems;

// The page leaves its running state; then, unless the page is going away, the
// lost items are told, the results shown (as a stopped job's when Stop ended
// it; `selected_items` as the items of the selected folders, -1 when not
// counted; `failed` when a file that could not be made ended it; only the
// files that are there) and the main page comes back.
// Those of `files` that are there: a file that the disk had no room for never
// reaches its name.
QStringList ExistingFiles(const QStringList& files);

void EndJob(JobPage& page, const LostItems& lost, const QString& output_dir,
            const QStringList& files, int selected_items = -1, bool failed = false);

}  // namespace engines
