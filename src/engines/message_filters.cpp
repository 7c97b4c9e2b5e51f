#include "engines/message_filters.h"

#include <utility>

#include "store/rdo_message.h"

namespace engines {

bool IsDateInRange(platform::OleDateTime date, platform::OleDateTime start,
                   platform::OleDateTime end) {
  // Ordered by the moment meant, which the raw value does not give before 1900.
  return !(date < start) && !(end < date);
}

bool IsDateInAnyRange(platform::OleDateTime date, const std::vector<DateRange>& ranges) {
  if (ranges.empty()) return true;
  for (const DateRange& range : ranges)
    if (IsDateInRange(date, range.dtStart, range.dtEnd)) return true;
  return false;
}

bool IsSenderSelected(const QString& address, const QStringList& senders) {
  // Exact: same length, same characters, same case.
  return senders.contains(address, Qt::CaseSensitive);
}

platform::OleDateTime MessageDate(const RdoMessage& message) {
  const double primary = message.GetPrimaryDate();
  return platform::OleDateTime(primary != 0.0 ? primary : message.GetFallbackDate());
}

MessageFilter InDateRange(DateRange range) {
  return [range](const RdoMessage& message) {
    return IsDateInRange(MessageDate(message), range.dtStart, range.dtEnd);
  };
}

MessageFilter InAnyDateRange(std::vector<DateRange> ranges) {
  return [ranges = std::move(ranges)](const RdoMessage& message) {
    // No range chosen: every item passes without its date being read.
    return ranges.empty() || IsDateInAnyRange(MessageDate(message), ranges);
  };
}

MessageFilter FromSelectedSenders(QStringList senders) {
  return [senders = std::move(senders)](const RdoMessage& message) {
    return IsSenderSelected(message.GetSenderEmailAddress(), senders);
  };
}

}  // namespace engines
