/*
 * Runs a split that writes every selected folder into one new PST file. Run starts the source and
 * output sessions, names the file after the first free stem, and builds the folder tree.
 * CopySelectedFolders then copies each folder's items through the job's CopyRule. After that the
 * file is counted, attached to the profile and shown in the results. The entry points at the end
 * differ only in their stem, their rule and whether a failed attach ends the job.
 */
#include "engines/single_file_split.h"

#include <exception>
#include <utility>

#include <QFileInfo>

#include "engines/destination_check.h"
#include "engines/folder_tree.h"
#include "engines/job_end.h"
#include "engines/job_page.h"
#include "engines/job_progress.h"
#include "engines/job_sessions.h"
#include "engines/output_naming.h"
#include "engines/profile_attach.h"
#include "engines/store_session.h"
#include "engines/unreachable_folders.h"
#include "store/failure_log.h"
#include "store/rdo_folder.h"

namespace engines {

SingleFileSplit::SingleFileSplit(JobPage& page, JobOptions options, QString stem, CopyRule rule,
                                 AttachFailure attach_failure)
    : page_(page),
      options_(std::move(options)),
      stem_(std::move(stem)),
      rule_(std::move(rule)),
      attach_failure_(attach_failure) {}

int SingleFileSplit::Run() {
  try {
    StoreSession source;
    StoreSession output;
    if (!StartSessions(page_, options_, source, output)) return 0;
    lost_.AddUnreachable(FindUnreachableFolders(*source.get(), options_.selected_folders));
    // The item count is taken from the source before anything is written, and is passed to EndJob.
    const int selected_items = CountItemsIn(*source.get(), options_.selected_folders);
    // Existence is checked on disk: if SingleFldSplit.pst is present, the name becomes
    // SingleFldSplit0.pst.
    const NewPstName name =
        FirstFreeStemName(options_.m_strOutputDir, stem_,
                          [](const QString& path) { return QFileInfo::exists(path); });
    FolderPlaces places;
    try {
      places = CreateFileWithTree(page_, source, output, name, options_, lost_);
    } catch (const std::exception& error) {
      page_.ShowMessage(FileNotCreatedMessage(name.path, QString::fromLocal8Bit(error.what())));
      // A file that cannot be made ends the job at once, after the user is told; nothing is
      // copied.
      return 0;
    }
    CopySelectedFolders(source, output, places);
    // Empty folders of the new tree are removed only after every folder's items have been copied.
    lost_.NoteRefusal(RemoveEmptyFolders(RootFolderOf(*output.get())));
    lost_.NoteRefusal(output.Logoff());
    lost_.CountIn(name.path, options_.m_strPassword);
    // Both sessions are closed before Attach, which adds the file through a logon of its own.
    source.Logoff();
    source.Close();
    output.Close();

    Attach(name);
    EndJob(page_, lost_, options_.m_strOutputDir, {name.path}, selected_items);
    return 1;
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "the one-file split into" << options_.m_strOutputDir
                          << "stopped:" << error.what();
    return 0;  // the sessions still held are closed on the way out
  }
}

void SingleFileSplit::CopySelectedFolders(StoreSession& source, StoreSession& output,
                                          const FolderPlaces& places) {
  const QStringList& folders = options_.selected_folders;
  const int count = static_cast<int>(folders.size());
  // With no folders, no progress is started and nothing is copied.
  if (count == 0) return;
  const ItemCopier copier(page_, lost_, rule_);
  StartFolderProgress(page_, count);
  // If the page stops running, the remaining folders are not copied, but Run still finishes,
  // counts and attaches the file.
  for (int i = 0; i < count && page_.IsRunning(); ++i) {
    ShowFolderStarted(page_, i, count, folders[i]);
    copier.CopyFolderItems(*source.get(), *output.get(), folders[i], places);
  }
}

void SingleFileSplit::Attach(const NewPstName& name) const {
  // With kEndsJob, an attach failure raises into Run's handler, which returns 0 without showing
  // the results.
  if (attach_failure_ == AttachFailure::kEndsJob) {
    AttachToProfile(options_, name);
    return;
  }
  try {
    AttachToProfile(options_, name);
  } catch (const std::exception& error) {
    // A failed attach leaves the file where it is; the results still show it.
    qCWarning(lcFailures) << name.path << "was not added to the profile" << options_.profile_name
                          << ":" << error.what();
  }
}

// The single-file split attaches with kEndsJob; the sender and date-range splits ignore a failed
// attach.
int SplitToSinglePst(JobPage& page, const JobOptions& options) {
  return SingleFileSplit(page, options, QStringLiteral("SingleFldSplit"), {},
                         SingleFileSplit::AttachFailure::kEndsJob)
      .Run();
}

int SplitBySender(JobPage& page, const JobOptions& options, const QStringList& senders) {
  return SingleFileSplit(page, options, QStringLiteral("SenderEmailIDBased"),
                         CopyFolderItemsBySender(senders), SingleFileSplit::AttachFailure::kIgnored)
      .Run();
}

int SplitByDateRangeSingle(JobPage& page, const JobOptions& options,
                           const std::vector<DateRange>& ranges) {
  return SingleFileSplit(page, options, QStringLiteral("DateRangeBased"),
                         CopyFolderItemsInAnyDateRange(ranges),
                         SingleFileSplit::AttachFailure::kIgnored)
      .Run();
}

}  // namespace engines
