#pragma once

// Folders that no look-up by path can reach. A path joins names with
// backslashes, so two siblings of one name, or a name holding a backslash
// beside a folder chain that spells the same, give two folders one path; a
// look-up finds the first of them (in the folder walk's order), never the
// others. Such files come from other writers than Outlook.

#include <QString>
#include <QStringList>

class RdoSession;

namespace engines {

struct UnreachableFolders {
  QStringList paths;  // selected paths that more than one folder has
  int items = 0;      // the items of those folders past the first of each
};

// The selected folders of the source open in `session` that share their path
// with another folder. A folder that cannot be read counts 0 items.
UnreachableFolders FindUnreachableFolders(const RdoSession& session,
                                          const QStringList& selected_paths);

// What the user is told about them: how many items, which paths, and what to do.
QString UnreachableFoldersMessage(const UnreachableFolders& folders);

}  // namespace engines
