#include "engines/separate_folder_split.h"

#include <exception>
#include <utility>

#include "engines/folder_tree.h"
#include "engines/item_copier.h"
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
#include "store/write_refusal.h"

namespace engines {

SeparateFolderSplit::SeparateFolderSplit(JobPage& page, JobOptions options)
    : page_(page), options_(std::move(options)) {}

int SeparateFolderSplit::Run() {
  try {
    QStringList new_files;
    int selected_items = 0;
    {
      StoreSession source;
      StoreSession output;
      if (!StartSessions(page_, options_, source, output)) return 0;
      lost_.AddUnreachable(FindUnreachableFolders(*source.get(), options_.selected_folders));
      selected_items = CountItemsIn(*source.get(), options_.selected_folders);
      // One profile logon serves every file, so each is attached as soon as it is done.
      ProfileAttacher profile(options_);
      new_files = WriteFolderFiles(source, output, profile);
    }
    EndJob(page_, lost_, options_.m_strOutputDir, new_files, selected_items);
    return 1;
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "the file-per-folder split into" << options_.m_strOutputDir
                          << "stopped:" << error.what();
    return 0;  // the sessions still held are closed on the way out
  }
}

QStringList SeparateFolderSplit::WriteFolderFiles(StoreSession& source, StoreSession& output,
                                                  ProfileAttacher& profile) {
  const QStringList& folders = options_.selected_folders;
  const int count = static_cast<int>(folders.size());
  const ItemCopier copier(page_, lost_, {});
  StartFolderProgress(page_, count);
  QStringList new_files;
  for (int i = 0; i < count && page_.IsRunning(); ++i) {
    const NewPstName name = FolderFileName(options_.m_strOutputDir, folders[i]);
    FolderPlaces places;
    if (!lost_.disk_full()) {
      try {
        places = CreateFileWithTree(page_, source, output, name, options_, lost_);
      } catch (const std::exception& error) {
        output.Logoff();
        lost_.NoteRefusal(WriteRefusalOf(error));
        if (!lost_.disk_full()) {
          // The next folder's file may well be made (this one's name may be too
          // long): this folder is passed over, unlisted, and told at the end.
          lost_.AddPassedOver(folders[i], QString::fromLocal8Bit(error.what()),
                              CountItemsIn(*source.get(), {folders[i]}));
          continue;
        }
      }
    }
    if (lost_.disk_full()) {
      // No room for this folder's file or any after it: their items are
      // counted, and the full disk is told once, at the end.
      lost_.AddUnsent(CountItemsIn(*source.get(), folders.mid(i)));
      break;
    }
    new_files.append(name.path);
    ShowFolderStarted(page_, i, count, folders[i]);
    copier.CopyFolderItems(*source.get(), *output.get(), folders[i], places);
    lost_.NoteRefusal(RemoveEmptyFolders(RootFolderOf(*output.get())));
    lost_.NoteRefusal(output.Logoff());
    lost_.CountIn(name.path, options_.m_strPassword);
    profile.AddPstToProfile(name);
  }
  return new_files;
}

int SplitSeparateFolders(JobPage& page, const JobOptions& options) {
  return SeparateFolderSplit(page, options).Run();
}

}  // namespace engines
