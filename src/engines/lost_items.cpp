/*
 * Counts the items a job sent to a new file that never arrived, plus the items it never sent.
 * Copiers add to tried_ per target folder through TriedIn. When a file is done, CountIn (or
 * CountLater and then CountDeferred) moves that tally away and reopens the file to compare each
 * folder's sent count with its item count. Report turns the totals into messages for the user.
 */
#include "engines/lost_items.h"

#include <algorithm>
#include <exception>

#include <QDir>

#include "engines/job_page.h"
#include "engines/store_session.h"
#include "store/failure_log.h"
#include "store/pst_store_format.h"
#include "store/rdo_folder.h"
#include "store/rdo_items.h"

namespace engines {

void LostItems::NoteRefusal(WriteRefusal refusal) {
  if (refusal == WriteRefusal::kNone) return;
  file_refused_ = true;
  // A full disk stays the cause once it is noted: a later file-full refusal never replaces it,
  // while a full disk does replace file-full.
  if (cause_ != WriteRefusal::kDiskFull) cause_ = refusal;
}

void LostItems::CountIn(const QString& path, const QString& password) {
  // The next file starts unrefused, and the swap leaves tried_ empty so its TriedIn entries begin
  // at zero.
  file_refused_ = false;
  std::map<QString, int> tried;
  tried.swap(tried_);
  Count(path, password, tried);
}

void LostItems::CountLater(const QString& path, const QString& password) {
  file_refused_ = false;
  // The tally moves into the deferred entry by swap, and the password is kept so the file can be
  // reopened later.
  deferred_.push_back({path, password, {}});
  deferred_.back().tried.swap(tried_);
}

void LostItems::CountDeferred() {
  for (const Deferred& file : deferred_) Count(file.path, file.password, file.tried);
  // Cleared so that a second call does not count those files again.
  deferred_.clear();
}

void LostItems::Count(const QString& path, const QString& password,
                      const std::map<QString, int>& tried) {
  StoreSession file;
  try {
    // A failure here is logged, not raised, so the job can still reach its end and report.
    if (file.Create())
      file.OpenPstStore(path, com::Variant::I4(PstStoreFormat::KeepSource), com::Variant::Missing(),
                        TextOrMissing(password), com::Variant::Missing());
  } catch (const std::exception& error) {
    // A file that cannot be read back holds nothing: every item sent is lost.
    qCWarning(lcFailures) << "the new file" << path << "could not be read back:" << error.what();
  }
  for (const auto& [folder_path, sent] : tried) {
    // A folder that holds nothing was removed with the empty ones: not found, 0.
    const int arrived =
        file.get() != nullptr
            ? RdoItems(RdoFolder(file->GetFolderByPath(folder_path)).GetItems()).GetCount()
            : 0;
    // For 10 sent and 7 found, this gives 3 lost and 7 copied. For 5 sent and 8 found, it gives 0
    // lost and 5 copied: max and min keep either total from going wrong.
    lost_ += std::max(0, sent - arrived);
    copied_ += std::min(sent, arrived);
  }
}

void LostItems::AddPassedOver(const QString& folder_path, const QString& reason, int items) {
  passed_over_.append(folder_path + QStringLiteral(": ") + reason);
  passed_over_items_ += items;
}

QString LostItems::PassedOverMessage() const {
  return QStringLiteral(
             "No new PST file could be made for the folder(s) below, so they were passed over "
             "and their %1 item(s) were not copied:\n\n%2\n\nGive a folder with a very long "
             "name a shorter one, make sure the destination folder can be written to and has "
             "free space, then split those folders again.")
      .arg(passed_over_items_)
      .arg(passed_over_.join(u'\n'));
}

// Each message is shown only when it has something to say, and in this order: characters,
// unreachable folders, passed-over folders, lost items.
void LostItems::Report(JobPage& page, const QString& output_dir) const {
  if (lost_characters_ > 0 || folder_names_lost_characters_ > 0)
    page.ShowMessage(LostCharactersMessage());
  if (unreachable_.items > 0) page.ShowMessage(UnreachableFoldersMessage(unreachable_));
  if (!passed_over_.isEmpty()) page.ShowMessage(PassedOverMessage());
  if (lost_ > 0) page.ShowMessage(LostMessage(output_dir));
}

QString LostItems::LostCharactersMessage() const {
  const QString folders = QStringLiteral("%1 folder name(s)").arg(folder_names_lost_characters_);
  const QString items = QStringLiteral("%1 item(s)").arg(lost_characters_);
  // Names only the kinds that lost characters: 2 folder names and 0 items gives "2 folder
  // name(s)", and when both are non-zero they are joined with " and ".
  const QString what = folder_names_lost_characters_ == 0 ? items
                       : lost_characters_ == 0            ? folders
                                               : folders + QStringLiteral(" and ") + items;
  return what + QStringLiteral(
                    " lost characters that the ANSI file's code page cannot hold: each such "
                    "character was saved as '?'. To keep every character, split into a Unicode "
                    "PST file instead.");
}

QString LostItems::LostMessage(const QString& output_dir) const {
  // kNone falls through to the general message, so a loss with no refusal noted still reports its
  // count.
  switch (cause_) {
    case WriteRefusal::kDiskFull:
      return QStringLiteral(
                 "The disk holding the folder %2 is full, so the split stopped: %1 item(s) "
                 "could not be copied into the new PST file(s). Free some space on that disk, "
                 "or choose a folder on another disk, and split again.")
          .arg(lost_)
          .arg(QDir::toNativeSeparators(output_dir));
    case WriteRefusal::kFileFull:
      return QStringLiteral(
                 "%1 item(s) could not be copied: an ANSI PST file cannot grow past 2 GB. "
                 "Choose the Unicode format, \"MS Outlook 2003/2007(or Higher version)\", for "
                 "large files, and split again.")
          .arg(lost_);
    case WriteRefusal::kNone:
      break;
  }
  return QStringLiteral(
             "%1 item(s) could not be copied into the new PST file(s). Make sure the "
             "destination folder can be written to and has free space, and split again.")
      .arg(lost_);
}

}  // namespace engines
