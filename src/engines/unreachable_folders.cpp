/*
 * Finds the selected folder paths that more than one folder in the session's store carries, and
 * counts the items of every holder after the first. FindUnreachableFolders puts the selected paths
 * into a Walk and walks all folders below the root. The walk's seen set marks the selected paths
 * already met, so each later holder of a path adds its items and lists the path once.
 * UnreachableFoldersMessage turns the result into the user's message.
 */
#include "engines/unreachable_folders.h"

#include <QSet>

#include "engines/folder_tree.h"
#include "engines/store_session.h"
#include "store/rdo_folder.h"
#include "store/rdo_folders.h"
#include "store/rdo_items.h"
#include "store/rdo_session.h"

namespace engines {

namespace {

struct Walk {
  const QSet<QString> selected;
  // Holds only selected paths. A path met while already in it belongs to a second folder.
  QSet<QString> seen;
  UnreachableFolders found;
};

// Pre-order, subfolders in their listing's order: the order in which a
// look-up by path meets the folders, so the first of a path is the one it finds.
void WalkBelow(const RdoFolder& folder, const QString& path, Walk& walk) {
  const RdoFolders subfolders(folder.GetFolders());
  const int count = subfolders.GetCount();
  // Subfolders are indexed from 1 to count, both ends included.
  for (int i = 1; i <= count; ++i) {
    const RdoFolder subfolder(subfolders.GetItem(com::Variant::UI4(i)));
    const QString subfolder_path = SubfolderPath(path, subfolder.GetName());
    if (walk.selected.contains(subfolder_path)) {
      if (walk.seen.contains(subfolder_path)) {
        // Example: three folders at "\Inbox", selected. The first only enters seen. The second
        // lists the path and adds its items. The third adds its items, and the path stays listed
        // once.
        if (!walk.found.paths.contains(subfolder_path)) walk.found.paths.append(subfolder_path);
        walk.found.items += RdoItems(subfolder.GetItems()).GetCount();
      }
      walk.seen.insert(subfolder_path);
    }
    // The walk descends into every subfolder, selected or not, because a selected path can lie
    // below an unselected folder.
    WalkBelow(subfolder, subfolder_path, walk);
  }
}

}  // namespace

UnreachableFolders FindUnreachableFolders(const RdoSession& session,
                                          const QStringList& selected_paths) {
  // Repeated selected paths collapse into one set entry.
  Walk walk{QSet<QString>(selected_paths.begin(), selected_paths.end()), {}, {}};
  const RdoFolder root = RootFolderOf(session);
  WalkBelow(root, root.GetFolderPath(), walk);
  return walk.found;
}

QString UnreachableFoldersMessage(const UnreachableFolders& folders) {
  return QStringLiteral(
             "%1 item(s) were not copied: another folder of the PST file has the same full path "
             "as the selected folder(s) %2 (two folders of one name in one place, or a name "
             "holding a backslash), and only the first folder of a path can be split. Give "
             "those folders names of their own and split again.")
      .arg(folders.items)
      .arg(folders.paths.join(QStringLiteral(", ")));
}

}  // namespace engines
