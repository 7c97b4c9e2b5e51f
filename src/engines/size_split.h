#pragma once

// The size split: the messages of the selected folders copied, in order, into
// a series of new PST files, SizeBasedSplit0.pst, SizeBasedSplit1.pst ... in
// the job's output folder, each closed once it is full (see SizeRollOver). A
// file stays open across folders, and each file gets the source's whole
// folder tree, freed of its empty folders when the file is closed.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "engines/folder_tree.h"
#include "engines/job_options.h"
#include "engines/lost_items.h"
#include "engines/size_roll_over.h"
#include "engines/store_session.h"

class RdoItems;
class RdoMessage;

namespace engines {

class JobPage;

class SizeSplit {
 public:
  // size_limit: bytes. total_items: the selected folders' item count, the
  // progress bar's maximum.
  SizeSplit(JobPage& page, JobOptions options, std::int64_t size_limit, int total_items);

  // 1 when the job ended itself (results shown, or the failure told), 0 when
  // it stopped before that.
  int Run();

 private:
  // A failure ends the folder quietly; the job goes on with the next.
  void CopyFolderItemsBySize(const QString& folder_path);
  void CopyMessages(const QString& folder_path);
  // The next free SizeBasedSplit<n>.pst with the source's folder tree. False
  // when it cannot be created: the job then ends, after telling the user (a
  // full disk is told at the end, with the items it cost).
  bool OpenNextFile();
  // Empty folders removed, logged off, its lost items counted.
  void CloseFile();
  // What the open file takes on disk; only an ANSI file is asked.
  std::uint64_t OpenFileBytes() const;
  void AttachFiles() const;
  void EndAfterFailure();

  JobPage& page_;
  JobOptions options_;
  SizeRollOver rule_;
  int total_items_;
  StoreSession source_;
  StoreSession output_;
  FolderPlaces places_;          // of the open file
  QStringList m_arrNewPstPaths;  // the files made so far, in order; the last one may be open
  QStringList m_arrNewPstNames;  // their display names, at the same positions
  bool m_bPstOpen = false;       // the last file made is being filled
  bool m_bNewFolder = false;     // a folder began or a file opened: its target is looked up
  int done_items_ = 0;
  bool failed_ = false;  // a file could not be created
  LostItems lost_;
};

}  // namespace engines
