#pragma once

// The end of a job the engine carried out.

#include <QString>
#include <QStringList>

namespace engines {

class JobPage;
class LostItems;

// The page leaves its running state; then, unless the page is going away, the
// lost items are told, the results shown and the main page comes back.
void EndJob(JobPage& page, const LostItems& lost, const QString& output_dir,
            const QStringList& files);

}  // namespace engines
