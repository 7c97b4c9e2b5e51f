/*
 * Copies the messages of one folder into a new file under a CopyRule. CopyFolderItems guards
 * CopyItems, which walks the source items from 1 to count, applies the rule's filter, and looks up
 * the target folder only when the first item passes. Each passing item goes to CopyItem, which
 * tallies the attempt in LostItems and calls CopyMessage. Once the file refuses writes, the
 * remaining items are counted as unsent instead of copied.
 */
#include "engines/item_copier.h"

#include <exception>
#include <utility>

#include "engines/folder_tree.h"
#include "engines/job_page.h"
#include "engines/lost_items.h"
#include "engines/store_session.h"
#include "store/failure_log.h"
#include "store/rdo_folder.h"
#include "store/rdo_items.h"
#include "store/rdo_message.h"
#include "store/rdo_session.h"

namespace engines {

CopyResult CopyMessage(const RdoMessage& source, const RdoItems& target_items,
                       const QString& message_class) {
  const RdoMessage copy(target_items.Add(Text(message_class)));
  source.CopyTo(com::Variant::Object(copy.dispatch()));
  copy.SetCopiedFlag1(source.GetCopiedFlag1());
  copy.SetCopiedFlag2(source.GetCopiedFlag2());
  // A refused save does not throw. Save reports lost characters, and the refusal is read
  // afterwards from last_failure.
  const bool lost_characters = copy.Save();
  return {lost_characters, WriteRefusalOf(copy.last_failure())};
}

QString SavingStatus(int index, int count, const QString& subject) {
  return QStringLiteral("Saving email %1 from %2: ").arg(index).arg(count) + subject;
}

CopyRule CopyFolderItemsInDateRange(DateRange range, MessageDates& dates) {
  // The date-range rules end the folder on a failed copy, while the sender rule skips to the next
  // item.
  return {InDateRange(range, dates), CopyFailure::kEndFolder};
}

CopyRule CopyFolderItemsInAnyDateRange(std::vector<DateRange> ranges) {
  return {InAnyDateRange(std::move(ranges)), CopyFailure::kEndFolder};
}

CopyRule CopyFolderItemsBySender(const QStringList& senders) {
  return {FromSelectedSenders(senders), CopyFailure::kNextItem};
}

ItemCopier::ItemCopier(JobPage& page, LostItems& lost, CopyRule rule)
    : page_(page), lost_(lost), rule_(std::move(rule)) {}

// A folder that cannot be opened or counted is logged and adds 0; for example, a folder of 5 items
// plus an unreadable folder gives 5.
int CountItemsIn(RdoSession& source, const QStringList& folder_paths) {
  int items = 0;
  for (const QString& path : folder_paths) {
    try {
      items += RdoItems(RdoFolder(source.GetFolderByPath(path)).GetItems()).GetCount();
    } catch (const std::exception& error) {
      qCWarning(lcFailures) << "the items of" << path << "could not be counted:" << error.what();
    }
  }
  return items;
}

void ItemCopier::CopyFolderItems(RdoSession& source, RdoSession& output, const QString& folder_path,
                                 const FolderPlaces& places) const {
  try {
    CopyItems(source, output, folder_path, places);
  } catch (const std::exception& error) {
    // A failure ends this folder quietly; the engine goes on with the next.
    qCWarning(lcFailures) << "copying the items of" << folder_path
                          << "ended early:" << error.what();
  }
}

void ItemCopier::CopyItems(RdoSession& source, RdoSession& output, const QString& folder_path,
                           const FolderPlaces& places) const {
  const RdoItems source_items(RdoFolder(source.GetFolderByPath(folder_path)).GetItems());
  const int count = source_items.GetCount();
  if (count == 0) return;
  // Looked up when the first item goes in: a file that takes no more is not asked.
  RdoItems target_items;
  // This stays null until the first passing item is sent. After that it points at the target
  // folder's tally inside lost_, which the rest of the loop keeps adding to.
  int* tried = nullptr;

  page_.SetBarRange(ProgressLine::kItem, count);
  for (int i = 1; i <= count && page_.IsRunning(); ++i) {
    // With no filter, every remaining item would have gone in: with count 10 at i 4, items 4 to 10
    // are added as 7 unsent.
    if (lost_.file_refused() && !rule_.passes) {
      lost_.AddUnsent(count - i + 1);  // every item would have gone in
      break;
    }
    const RdoMessage message(source_items.GetItem(com::Variant::UI4(i)));
    if (!rule_.passes || rule_.passes({folder_path, i, count, message})) {
      // With a filter, only passing items would have gone in, so each one is counted as unsent on
      // its own.
      if (lost_.file_refused()) {
        lost_.AddUnsent(1);
      } else {
        if (tried == nullptr) {
          const QString target_path = places.TargetOf(folder_path);
          target_items = RdoItems(RdoFolder(output.GetFolderByPath(target_path)).GetItems());
          // The wrappers swallow a failed save (a full ANSI file, a full disk):
          // what was sent is counted here, and what arrived once the file is closed.
          tried = &lost_.TriedIn(target_path);
        }
        CopyItem(message, target_items, folder_path, i, count, *tried);
      }
    }
    page_.SetBarPosition(ProgressLine::kItem, i);
  }
  // This fills the bar even when the loop ended early.
  page_.SetBarPosition(ProgressLine::kItem, count);
}

void ItemCopier::CopyItem(const RdoMessage& message, const RdoItems& target_items,
                          const QString& folder_path, int index, int count, int& tried) const {
  const QString message_class = message.GetMessageClass();
  page_.SetStatus(ProgressLine::kItem, SavingStatus(index, count, message.GetSubject()));
  // The tally rises before the attempt, so a copy that throws is still counted as sent and shows
  // as lost once the file is counted.
  ++tried;
  try {
    const CopyResult copied = CopyMessage(message, target_items, message_class);
    if (copied.lost_characters) lost_.NoteLostCharacters();
    lost_.NoteRefusal(copied.refusal);
  } catch (const std::exception& error) {
    // Under kEndFolder the error reaches CopyFolderItems, which logs it and abandons the rest of
    // this folder.
    if (rule_.on_copy_failure == CopyFailure::kEndFolder) throw;
    // This item is lost, the next one follows.
    qCWarning(lcFailures) << "item" << index << "of" << folder_path
                          << "was not copied:" << error.what();
  }
}

}  // namespace engines
