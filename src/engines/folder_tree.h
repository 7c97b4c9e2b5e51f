#pragma once

// The folder tree of a new file: created with the source's tree, and the
// folders a job left empty removed at its end.

#include <QHash>
#include <QString>

#include "engines/job_options.h"
#include "engines/output_naming.h"
#include "store/write_refusal.h"

class RdoFolder;

namespace engines {

class JobPage;
class LostItems;
class StoreSession;

// A subfolder's path as folder objects spell it: its parent's, a backslash
// and its name.
QString SubfolderPath(const QString& parent_path, const QString& name);

// Where a tree copy put each source folder: the path of its copy by the
// source folder's path.
class FolderPlaces {
 public:
  FolderPlaces() = default;
  FolderPlaces(QString source_root_path, QString target_root_path);

  void Add(const QString& source_path, const QString& target_path);
  // The path of the copy of the folder at source_path. A path the copy did
  // not visit stands where it stands in the source: every occurrence of the
  // source root's path in it replaced by the new root's.
  QString TargetOf(const QString& source_path) const;

  // A copy was made whose name the new file holds with '?' for characters
  // its code page lacks.
  void NoteNameLostCharacters() { ++names_lost_characters_; }
  int names_lost_characters() const { return names_lost_characters_; }

 private:
  QString source_root_path_;
  QString target_root_path_;
  QHash<QString, QString> targets_;
  int names_lost_characters_ = 0;
};

// Copies the subfolders of `source` below `target`, level by level, until the
// page stops running; siblings get copies of distinct names (DistinctSiblingNames),
// and a folder the target already holds under such a name is filled, not made
// again. A failed call ends that level quietly.
FolderPlaces CopyFolderTree(const JobPage& page, RdoFolder& source, RdoFolder& target);

// Creates the new file `name` in the output session, with the options' password,
// format and encryption, and copies the source's folder tree into it, noting
// in `lost` the folders whose names lost characters. Raises when the file
// cannot be created.
FolderPlaces CreateFileWithTree(const JobPage& page, const StoreSession& source,
                                StoreSession& output, const NewPstName& name,
                                const JobOptions& options, LostItems& lost);

// Deletes every folder below and including `folder` that holds neither items
// nor subfolders. A refused deletion leaves the folder; the first refused
// because the file takes no more (a full disk: a deletion writes) is returned.
WriteRefusal RemoveEmptyFolders(RdoFolder folder);

}  // namespace engines
