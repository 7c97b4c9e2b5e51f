#include "engines/size_split.h"

#include <algorithm>
#include <exception>
#include <utility>

#include <QFileInfo>

#include "engines/folder_tree.h"
#include "engines/item_copier.h"
#include "engines/job_end.h"
#include "engines/job_page.h"
#include "engines/job_sessions.h"
#include "engines/output_naming.h"
#include "engines/profile_attach.h"
#include "engines/unreachable_folders.h"
#include "store/failure_log.h"
#include "store/pst_store_format.h"
#include "store/rdo_folder.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/rdo_session.h"
#include "store/write_refusal.h"

namespace engines {

namespace {

const QString kStem = QStringLiteral("SizeBasedSplit");

// The component's own description names the file and what to check.
QString CannotCreateMessage(const QString& reason) {
  return QStringLiteral("The split stopped: %1").arg(reason);
}

}  // namespace

SizeSplit::SizeSplit(JobPage& page, JobOptions options, std::int64_t size_limit, int total_items)
    : page_(page),
      options_(std::move(options)),
      rule_(size_limit, options_.m_nStoreFormat == PstStoreFormat::Ansi),
      total_items_(total_items) {}

int SizeSplit::Run() {
  try {
    if (!StartSessions(page_, options_, source_, output_)) return 0;
    lost_.AddUnreachable(FindUnreachableFolders(*source_.get(), options_.selected_folders));
    const QStringList& folders = options_.selected_folders;
    if (!folders.isEmpty()) {
      page_.ShowStatus(ProgressLine::kFolder);
      page_.ShowBar(ProgressLine::kFolder, true);
      page_.SetBarRange(ProgressLine::kFolder, total_items_);
    }
    for (int i = 0; i < folders.size() && page_.IsRunning() && !failed_ && !lost_.disk_full(); ++i)
      CopyFolderItemsBySize(folders[i]);
    if (m_bPstOpen) CloseFile();
    source_.Close();
    output_.Close();
    lost_.CountDeferred();
    if (failed_) {
      EndAfterFailure();
      return 1;
    }
    // A full disk ends the job: the items not reached went nowhere either.
    if (lost_.disk_full()) lost_.AddUnsent(std::max(0, total_items_ - done_items_));
    AttachFiles();
    EndJob(page_, lost_, options_.m_strOutputDir, m_arrNewPstPaths, total_items_);
    return 1;
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "size split ended early:" << error.what();
    return 0;  // the sessions still held are closed on the way out
  }
}

void SizeSplit::CopyFolderItemsBySize(const QString& folder_path) {
  try {
    CopyMessages(folder_path);
  } catch (const std::exception& error) {
    qCWarning(lcFailures) << "size split: folder" << folder_path << "ended early:" << error.what();
  }
}

void SizeSplit::CopyMessages(const QString& folder_path) {
  const RdoItems source_items(RdoFolder(source_->GetFolderByPath(folder_path)).GetItems());
  const int count = source_items.GetCount();
  // Looked up once per folder and once per file, not per message.
  RdoItems target_items;
  QString target_path;
  m_bNewFolder = true;
  for (int i = 1; i <= count && page_.IsRunning() && !lost_.disk_full(); ++i) {
    const RdoMessage message(source_items.GetItem(com::Variant::UI4(i)));
    // The component's 32-bit size, unsigned: 0xFFFFFFFF counts 4294967295 bytes.
    const std::uint64_t size = static_cast<std::uint32_t>(message.GetSize());
    if (m_bPstOpen && rule_.MustCloseBefore(size, OpenFileBytes())) CloseFile();
    if (lost_.disk_full()) return;
    if (!m_bPstOpen) {
      if (!OpenNextFile()) return;
      if (!page_.IsRunning()) return;  // stopped while the tree was copied
      m_bNewFolder = true;             // the folder's place in the new file
    }
    if (m_bNewFolder) {
      target_path = places_.TargetOf(folder_path);
      target_items = RdoItems(RdoFolder(output_->GetFolderByPath(target_path)).GetItems());
      m_bNewFolder = false;
    }
    page_.SetStatus(ProgressLine::kFolder, SavingStatus(i, count, message.GetSubject()));
    // The wrappers swallow a failed save: what was sent is counted here, and
    // what arrived once the file is closed.
    ++lost_.TriedIn(target_path);
    try {
      const CopyResult copied = CopyMessage(message, target_items, message.GetMessageClass());
      if (copied.lost_characters) lost_.NoteLostCharacters();
      lost_.NoteRefusal(copied.refusal);
    } catch (const std::exception& error) {
      qCWarning(lcFailures) << "size split: item" << i << "of" << folder_path
                            << "not copied:" << error.what();
    }
    const bool full = rule_.Count(size);
    page_.SetBarPosition(ProgressLine::kFolder, ++done_items_);
    // A file that refused an item takes no more: the next message opens the next file.
    if (full || lost_.file_refused()) CloseFile();
  }
}

bool SizeSplit::OpenNextFile() {
  // A file this job made may not be under its name yet (a store reaches its
  // path when logged off): its name is taken all the same.
  const NewPstName name =
      FirstFreeNumberedName(options_.m_strOutputDir, kStem, [this](const QString& path) {
        return QFileInfo::exists(path) || m_arrNewPstPaths.contains(path);
      });
  try {
    if (output_.get() == nullptr && !output_.Create()) {
      ShowRegisterMessage(page_);
      failed_ = true;
      return false;
    }
    places_ = CreateFileWithTree(page_, source_, output_, name, options_, lost_);
  } catch (const std::exception& error) {
    // Never treated as open: nothing is counted into it, listed or attached.
    // A full disk ends the job too, told once at its end.
    lost_.NoteRefusal(WriteRefusalOf(error));
    if (lost_.disk_full()) return false;
    page_.ShowMessage(CannotCreateMessage(QString::fromLocal8Bit(error.what())));
    failed_ = true;
    return false;
  }
  m_arrNewPstPaths.append(name.path);
  m_arrNewPstNames.append(name.display_name);
  m_bPstOpen = true;
  rule_.StartFile();
  return true;
}

void SizeSplit::CloseFile() {
  const QString& path = m_arrNewPstPaths.back();
  lost_.NoteRefusal(RemoveEmptyFolders(RootFolderOf(*output_.get())));
  lost_.NoteRefusal(output_.Logoff());
  if (output_->IsLoggedOn()) {
    // The file would not close: the session holding it is let go, and the
    // next file gets a session of its own rather than this one filling on past
    // the limit. The file reaches its path once nothing of the session is
    // held any more, so it is read back at the end of the job.
    qCWarning(lcFailures) << "size split: log-off failed for" << path;
    output_.Close();
    lost_.CountLater(path, options_.m_strPassword);
  } else {
    lost_.CountIn(path, options_.m_strPassword);
  }
  m_bPstOpen = false;
}

std::uint64_t SizeSplit::OpenFileBytes() const {
  if (options_.m_nStoreFormat != PstStoreFormat::Ansi) return 0;
  return static_cast<std::uint64_t>(QFileInfo(m_arrNewPstPaths.back()).size());
}

void SizeSplit::AttachFiles() const {
  if (m_arrNewPstPaths.isEmpty()) return;
  ProfileAttacher attacher(options_);
  for (int k = 0; k < m_arrNewPstPaths.size(); ++k)
    attacher.AddPstToProfile({m_arrNewPstPaths[k], m_arrNewPstNames[k]});
}

void SizeSplit::EndAfterFailure() {
  // Items never sent anywhere are lost as much as those a file dropped.
  lost_.AddUnsent(std::max(0, total_items_ - done_items_));
  page_.EndRunningState();
  if (page_.IsClosing()) return;
  lost_.Report(page_, options_.m_strOutputDir);
  page_.ReturnToMainPage();
}

}  // namespace engines
