#pragma once

// The per-folder item copier: copies the messages of one source folder that
// pass its filter into the folder of the same place in the new file.

#include <vector>

#include <QString>
#include <QStringList>

#include "engines/message_filters.h"
#include "store/write_refusal.h"

class RdoItems;
class RdoMessage;
class RdoSession;

namespace engines {

class FolderPlaces;
class JobPage;
class LostItems;

// What became of one item's copy.
struct CopyResult {
  bool lost_characters = false;  // the new file's code page could not hold some of its text
  WriteRefusal refusal = WriteRefusal::kNone;  // not saved: the file takes no more
};

// The copy of one item into a folder's items, in the order the component
// expects: add, copy, the two flags, save.
CopyResult CopyMessage(const RdoMessage& source, const RdoItems& target_items,
                       const QString& message_class);

// "Saving email <index> from <count>: <subject>", the status of one item's copy.
QString SavingStatus(int index, int count, const QString& subject);

// What a failed copy of one item does: the item is lost and the next one
// follows, or the rest of the folder is left.
enum class CopyFailure { kNextItem, kEndFolder };

// Which items of a folder a job copies, and what a failed copy does.
struct CopyRule {
  MessageFilter passes;  // empty: every item
  CopyFailure on_copy_failure = CopyFailure::kNextItem;
};

// The rules of the filtered copiers, each named after the copier it makes: the
// items in one date range (each date read once into `dates`, which must outlive
// the rule), in any of the chosen ranges, or from the chosen senders.
CopyRule CopyFolderItemsInDateRange(DateRange range, MessageDates& dates);
CopyRule CopyFolderItemsInAnyDateRange(std::vector<DateRange> ranges);
CopyRule CopyFolderItemsBySender(const QStringList& senders);

// The items of these folders of `source` (full paths); a folder that cannot be
// read counts 0.
int CountItemsIn(RdoSession& source, const QStringList& folder_paths);

class ItemCopier {
 public:
  // Each item sent is tallied in `lost`, which counts what never arrived once
  // the file is closed. Once the file refuses an item because it takes no
  // more, the items that would follow it there are counted as lost, not
  // sent. The page shows the item progress line.
  ItemCopier(JobPage& page, LostItems& lost, CopyRule rule);

  // Copies into the folder of the new file (open in `output`) where the tree
  // copy put the folder at folder_path. A failure ends this folder quietly;
  // the job goes on with the next.
  void CopyFolderItems(RdoSession& source, RdoSession& output, const QString& folder_path,
                       const FolderPlaces& places) const;

 private:
  void CopyItems(RdoSession& source, RdoSession& output, const QString& folder_path,
                 const FolderPlaces& places) const;
  // Sends one item that passed the filter; `tried` is its target folder's tally.
  void CopyItem(const RdoMessage& message, const RdoItems& target_items, const QString& folder_path,
                int index, int count, int& tried) const;

  JobPage& page_;
  LostItems& lost_;
  CopyRule rule_;
};

}  // namespace engines
