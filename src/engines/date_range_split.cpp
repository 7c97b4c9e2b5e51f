/*
 * Runs the file-per-date-range split. Run starts the source and output sessions, notes the
 * selected folders that cannot be reached, and then has WriteRangeFiles handle each range through
 * WriteRangeFile. That call creates the range's file with the source's folder tree, copies the
 * items of the range, drops empty folders and logs off. Attach then adds the files made to the
 * profile, and EndJob reports. lost_ carries the counts and the full-disk state across all ranges,
 * and failed_ records a stop caused by a session or file not made.
 */
#include "engines/date_range_split.h"

#include <exception>
#include <utility>

#include "engines/folder_tree.h"
#include "engines/item_copier.h"
#include "engines/job_end.h"
#include "engines/job_page.h"
#include "engines/job_progress.h"
#include "engines/job_sessions.h"
#include "engines/profile_attach.h"
#include "engines/store_session.h"
#include "engines/unreachable_folders.h"
#include "store/failure_log.h"
#include "store/rdo_folder.h"
#include "store/write_refusal.h"

namespace engines {

namespace {

QString FileNotMadeMessage(const QString& path) {
  return QStringLiteral(
             "The new PST file %1 could not be created, so the split stopped before this date "
             "range. Make sure the destination folder can be written to and has free space, "
             "then split again. The files made before it are kept.")
      .arg(path);
}

}  // namespace

NewPstName DateRangeFileName(const QString& output_dir, int index) {
  const QString file_name =
      QStringLiteral("DateRangeBased") + QString::number(index) + QStringLiteral(".pst");
  // Index 3 gives output_dir + "DateRangeBased3.pst", joined without a separator, with display
  // name "DATERANGEBASED3.PST".
  return {output_dir + file_name, UpperAsciiLetters(file_name)};
}

DateRangeSplit::DateRangeSplit(JobPage& page, JobOptions options, std::vector<DateRange> ranges)
    : page_(page), options_(std::move(options)), ranges_(std::move(ranges)) {}

int DateRangeSplit::Run() {
  try {
    StoreSession source;
    StoreSession output;
    // If the sessions cannot start, Run returns 0 before any file is written or any result is
    // shown.
    if (!StartSessions(page_, options_, source, output)) return 0;
    lost_.AddUnreachable(FindUnreachableFolders(*source.get(), options_.selected_folders));
    WriteRangeFiles(source, output);
    Attach();
    EndJob(source);
    return 1;
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "the file-per-date-range split into" << options_.m_strOutputDir
                          << "stopped:" << error.what();
    return 0;  // the sessions still held are closed on the way out
  }
}

void DateRangeSplit::WriteRangeFiles(StoreSession& source, StoreSession& output) {
  // The index also numbers the file name, so range i always maps to DateRangeBased<i>.pst; the
  // loop ends early once the page stops running.
  for (int i = 0; i < static_cast<int>(ranges_.size()) && page_.IsRunning(); ++i) {
    const NewPstName name = DateRangeFileName(options_.m_strOutputDir, i);
    if (!lost_.disk_full()) {
      // Each range has an output session of its own; the first is the one the
      // job started with.
      if (i > 0 && !output.Create()) {
        ShowRegisterMessage(page_);
        failed_ = true;
        break;
      }
      // On success the path and the display name are appended together, which keeps both lists
      // aligned by position for Attach.
      if (WriteRangeFile(source, output, name, ranges_[i])) {
        m_arrNewPstPaths.append(name.path);
        m_arrNewPstNames.append(name.display_name);
        continue;
      }
      // A failed creation that left the disk full falls through to counting this range. Any other
      // failure ends the loop and the user is told.
      if (!lost_.disk_full()) {
        page_.ShowMessage(FileNotMadeMessage(name.path));
        failed_ = true;
        break;
      }
    }
    // No room for the range's file: its items are counted, not copied (so
    // no folder of a file is looked up), and the full disk is told once, at the end.
    CopySelectedFolders(source, output, FolderPlaces(), ranges_[i]);
  }
  // This runs after the last range and also when the loop broke.
  output.Close();
}

bool DateRangeSplit::WriteRangeFile(StoreSession& source, StoreSession& output,
                                    const NewPstName& name, const DateRange& range) {
  FolderPlaces places;
  try {
    // A throw means no file was made; the refusal behind it is noted, so a full disk turns the
    // remaining ranges into counting only.
    places = CreateFileWithTree(page_, source, output, name, options_, lost_);
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "the new file" << name.path << "could not be created:" << error.what();
    lost_.NoteRefusal(WriteRefusalOf(error));
    return false;
  }
  CopySelectedFolders(source, output, places, range);
  // A refusal while removing empty folders or logging off is noted, but the file still counts as
  // made.
  lost_.NoteRefusal(RemoveEmptyFolders(RootFolderOf(*output.get())));
  lost_.NoteRefusal(output.Logoff());
  // The counting comes after logoff, once the file is closed and what actually arrived can be
  // measured.
  lost_.CountIn(name.path, options_.m_strPassword);
  return true;
}

void DateRangeSplit::CopySelectedFolders(StoreSession& source, StoreSession& output,
                                         const FolderPlaces& places, const DateRange& range) {
  const QStringList& folders = options_.selected_folders;
  const int count = static_cast<int>(folders.size());
  if (count == 0) return;
  // dates_ belongs to the job, so a date read while copying the first range is reused for every
  // later range.
  const ItemCopier copier(page_, lost_, CopyFolderItemsInDateRange(range, dates_));
  StartFolderProgress(page_, count);
  for (int i = 0; i < count && page_.IsRunning(); ++i) {
    ShowFolderStarted(page_, i, count, folders[i]);
    copier.CopyFolderItems(*source.get(), *output.get(), folders[i], places);
  }
}

void DateRangeSplit::Attach() const {
  if (m_arrNewPstPaths.isEmpty()) return;
  try {
    ProfileAttacher profile(options_);
    // The path list and the name list are read at the same index, which matches how
    // WriteRangeFiles filled them.
    for (int k = 0; k < m_arrNewPstPaths.size(); ++k)
      profile.AddPstToProfile({m_arrNewPstPaths[k], m_arrNewPstNames[k]});
  } catch (const std::exception& error) {
    // The files stay where they are; the results still list them.
    qCWarning(lcFailures) << "the new files were not all added to the profile"
                          << options_.profile_name << ":" << error.what();
  }
}

void DateRangeSplit::EndJob(StoreSession& source) {
  if (!page_.IsClosing()) {
    lost_.Report(page_, options_.m_strOutputDir);
    // A message may fall in several ranges, so the copies are not counted
    // against the selected folders' items.
    const JobOutcome outcome{!page_.IsRunning() && !failed_, failed_, lost_.copied(), -1,
                             lost_.count()};
    page_.ShowResults(options_.m_strOutputDir, ExistingFiles(m_arrNewPstPaths), outcome);
  }
  // The source closes even when the page is closing, and before the page leaves its running state.
  source.Close();
  page_.EndRunningState();
  if (!page_.IsClosing()) page_.ReturnToMainPage();
}

int SplitByDateRangeSeparate(JobPage& page, const JobOptions& options,
                             const std::vector<DateRange>& ranges) {
  return DateRangeSplit(page, options, ranges).Run();
}

}  // namespace engines
