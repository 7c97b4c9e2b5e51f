/*
 * Builds the filters a job hands to the copiers: each one is a closure that takes a FolderItem and
 * decides by its date or its sender. The single-range filter reads dates through MessageDates and
 * so keeps a reference to it; the others own their data.
 */
#include "engines/message_filters.h"

#include <utility>

#include "engines/sender_key.h"
#include "store/rdo_message.h"

namespace engines {

bool IsDateInRange(platform::OleDateTime date, platform::OleDateTime start,
                   platform::OleDateTime end) {
  // Ordered by the moment meant, which the raw value does not give before 1900.
  return !(date < start) && !(end < date);
}

bool IsDateInAnyRange(platform::OleDateTime date, const std::vector<DateRange>& ranges) {
  if (ranges.empty()) return true;
  // A date inside the second of three ranges returns true there, without the third being tested.
  for (const DateRange& range : ranges)
    if (IsDateInRange(date, range.dtStart, range.dtEnd)) return true;
  return false;
}

bool IsSenderSelected(const QString& address, const QSet<QString>& sender_keys) {
  return sender_keys.contains(SenderKey(address));
}

platform::OleDateTime MessageDate(const RdoMessage& message) {
  const double primary = message.GetPrimaryDate();
  // A primary date of exactly 0.0 counts as none, and the fallback date is used instead.
  return platform::OleDateTime(primary != 0.0 ? primary : message.GetFallbackDate());
}

MessageFilter InDateRange(DateRange range, MessageDates& dates) {
  return [range, &dates](const FolderItem& item) {
    const platform::OleDateTime date = dates.DateOf(item.folder_path, item.index, item.count,
                                                    [&] { return MessageDate(item.message); });
    return IsDateInRange(date, range.dtStart, range.dtEnd);
  };
}

MessageFilter InAnyDateRange(std::vector<DateRange> ranges) {
  return [ranges = std::move(ranges)](const FolderItem& item) {
    // No range chosen: every item passes without its date being read.
    return ranges.empty() || IsDateInAnyRange(MessageDate(item.message), ranges);
  };
}

MessageFilter FromSelectedSenders(const QStringList& senders) {
  // Each address is reduced to its SenderKey once here, so each item then costs a single set
  // lookup.
  QSet<QString> keys;
  for (const QString& sender : senders) keys.insert(SenderKey(sender));
  return [keys = std::move(keys)](const FolderItem& item) {
    return IsSenderSelected(item.message.GetSenderEmailAddress(), keys);
  };
}

}  // namespace engines
