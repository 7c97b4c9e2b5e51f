#pragma once

// Names of what a split job writes: its time-stamped output folder, the new PST
// files in it and their display names.

#include <functional>

#include <QDateTime>
#include <QString>

namespace engines {

// "<destination>/<prefix><Mon-dd-yyyy(hh-mm-ss-AP)>/": English month and AM/PM
// whatever the user's locale, hours 01 to 12. Always ends with '/'.
QString OutputFolderPath(const QString& destination, const QString& prefix,
                         const QDateTime& local_start);

struct NewPstName {
  QString path;          // full path of the new file
  QString display_name;  // the new store's display name
};

// The first of <dir><stem>.pst, <dir><stem>0.pst, <dir><stem>1.pst ... that
// `exists` does not report; the display name "TARVIX_<STEM><n>" carries the
// same number. Requires: output_dir ends with '/'.
NewPstName FirstFreeStemName(const QString& output_dir, const QString& stem,
                             const std::function<bool(const QString&)>& exists);

// The first of <dir><stem>0.pst, <dir><stem>1.pst ... that `exists` does not
// report, display name "TARVIX_<STEM><n>": the files of a job that makes many.
// Requires: output_dir ends with '/'.
NewPstName FirstFreeNumberedName(const QString& output_dir, const QString& stem,
                                 const std::function<bool(const QString&)>& exists);

// The new file of one selected folder: named after the folder's last level,
// display name that name plus ".PST". The folder name comes from the source
// file, so in the file name it is made safe: it can never leave output_dir.
NewPstName FolderFileName(const QString& output_dir, const QString& folder_path);

// The last level of a backslash-separated folder path: the text after its
// last backslash ("\\Personal Folders\Inbox" gives "Inbox"), or the root's
// name after the two a path starts with ("\\Personal Folders"). Empty for a
// folder whose name is empty.
QString LastFolderLevel(const QString& folder_path);

// The name as a single file-name component: path separators, NUL and other
// control characters become '_', and so does every dot of a name made of dots
// only ("." and ".."); an empty name is "_", so that the file is not hidden.
// Everything else stays.
QString SafeFileNameComponent(const QString& name);

// Upper case for the letters a to z only; every other character stays as it is.
QString UpperAsciiLetters(QString text);

}  // namespace engines
