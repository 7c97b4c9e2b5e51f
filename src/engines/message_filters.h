#pragma once

// The filters that choose which messages of a folder a job copies: by date
// (one range, or any of the chosen ranges) and by sender.

#include <functional>
#include <vector>

#include <QSet>
#include <QString>
#include <QStringList>

#include "engines/date_range.h"
#include "engines/message_dates.h"
#include "platform/ole_date_time.h"

class RdoMessage;

namespace engines {

// An item as a filter sees it: the message, and where it stands in its folder.
struct FolderItem {
  const QString& folder_path;
  int index;  // from 1, in the folder's order
  int count;  // items in the folder
  const RdoMessage& message;
};

// True for an item the job copies.
using MessageFilter = std::function<bool(const FolderItem&)>;

// Both ends belong to the range.
bool IsDateInRange(platform::OleDateTime date, platform::OleDateTime start,
                   platform::OleDateTime end);
// True when no range was chosen.
bool IsDateInAnyRange(platform::OleDateTime date, const std::vector<DateRange>& ranges);
// `sender_keys` holds the SenderKey of each chosen address: one address in any
// letter case is one sender.
bool IsSenderSelected(const QString& address, const QSet<QString>& sender_keys);

// The date the date filters test: the primary date, or the fallback date for an
// item that has none (such as a draft, which was never delivered).
platform::OleDateTime MessageDate(const RdoMessage& message);

// Each item's date is read once into `dates`, which must outlive the filter.
MessageFilter InDateRange(DateRange range, MessageDates& dates);
MessageFilter InAnyDateRange(std::vector<DateRange> ranges);
MessageFilter FromSelectedSenders(const QStringList& senders);

}  // namespace engines
