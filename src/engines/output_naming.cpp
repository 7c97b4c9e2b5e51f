/*
 * Builds every name a split job writes: the time-stamped output folder, and the paths and display
 * names of new PST files. FirstFreeStemName and FirstFreeNumberedName keep trying numbered names
 * until the `exists` callback reports one that is free. FolderFileName builds its result from
 * LastFolderLevel, SafeFileNameComponent and UpperAsciiLetters.
 */
#include "engines/output_naming.h"

#include <QLocale>

namespace engines {

namespace {

const QString kPstExtension = QStringLiteral(".pst");
const QString kDisplayNamePrefix = QStringLiteral("Tarvix_");

// An empty name does not count as dots only; SafeFileNameComponent deals with it before calling
// this.
bool IsDotsOnly(const QString& name) {
  if (name.isEmpty()) return false;
  for (QChar c : name)
    if (c != u'.') return false;
  return true;
}

}  // namespace

QString OutputFolderPath(const QString& destination, const QString& prefix,
                         const QDateTime& local_start) {
  // With AP, hh gives the 12-hour clock: 14:07:09 becomes "02-07-09-PM".
  QString path = destination;
  // A '/' is added only when missing, so "D:/out" and "D:/out/" give the same path.
  if (!path.endsWith(u'/')) path += u'/';
  // The C locale gives the English month abbreviations and AM/PM markers.
  path += prefix + QLocale::c().toString(local_start, QStringLiteral("MMM-dd-yyyy(hh-mm-ss-AP)"));
  return path + u'/';
}

NewPstName FirstFreeStemName(const QString& output_dir, const QString& stem,
                             const std::function<bool(const QString&)>& exists) {
  NewPstName name{output_dir + stem + kPstExtension, kDisplayNamePrefix + stem};
  // Tries stem, then stem0, stem1 and so on: with stem.pst and stem0.pst taken, n reaches 1 and
  // the name is stem1.
  for (int n = 0; exists(name.path); ++n) {
    const QString numbered = stem + QString::number(n);
    name = {output_dir + numbered + kPstExtension, kDisplayNamePrefix + numbered};
  }
  // Only the display name is upper-cased, once a free path is found; the path keeps the stem's
  // case.
  name.display_name = UpperAsciiLetters(name.display_name);
  return name;
}

NewPstName FirstFreeNumberedName(const QString& output_dir, const QString& stem,
                                 const std::function<bool(const QString&)>& exists) {
  for (int n = 0;; ++n) {
    const QString numbered = stem + QString::number(n);
    NewPstName name{output_dir + numbered + kPstExtension,
                    UpperAsciiLetters(kDisplayNamePrefix + numbered)};
    if (!exists(name.path)) return name;
  }
}

QString LastFolderLevel(const QString& folder_path) {
  // Pairs of backslashes are not dropped: below a folder whose name is empty,
  // a path holds two, and the name after them is the level.
  const qsizetype last = folder_path.lastIndexOf(u'\\');
  // For "\\Personal Folders" the last backslash is at index 1, so the root's name after both
  // backslashes is returned.
  if (last == 1 && folder_path.startsWith(QStringLiteral("\\\\"))) return folder_path.mid(2);
  return last < 0 ? folder_path : folder_path.mid(last + 1);
}

QString SafeFileNameComponent(const QString& name) {
  if (name.isEmpty()) return QStringLiteral("_");
  // ".." becomes "__", keeping its length.
  if (IsDotsOnly(name)) return QString(name.size(), u'_');
  QString safe = name;
  for (QChar& c : safe)
    if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) c = u'_';
  return safe;
}

NewPstName FolderFileName(const QString& output_dir, const QString& folder_path) {
  const QString level = LastFolderLevel(folder_path);
  // The display name keeps the raw level: a level "a/b" gives the file a_b.pst but the display
  // name "A/B.PST".
  return {output_dir + SafeFileNameComponent(level) + kPstExtension,
          UpperAsciiLetters(level + kPstExtension)};
}

QString UpperAsciiLetters(QString text) {
  for (QChar& c : text)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - u'a' + u'A');
  return text;
}

}  // namespace engines
