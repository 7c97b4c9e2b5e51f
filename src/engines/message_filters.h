#pragma once

// The filters that choose which messages of a folder a job copies: by date
// (one range, or any of the chosen ranges) and by sender.

#include <functional>
#include <vector>

#include <QString>
#include <QStringList>

#include "engines/date_range.h"
#include "platform/ole_date_time.h"

class RdoMessage;

namespace engines {

// True for a message the job copies.
using MessageFilter = std::function<bool(const RdoMessage&)>;

// Both ends belong to the range.
bool IsDateInRange(platform::OleDateTime date, platform::OleDateTime start,
                   platform::OleDateTime end);
// True when no range was chosen.
bool IsDateInAnyRange(platform::OleDateTime date, const std::vector<DateRange>& ranges);
bool IsSenderSelected(const QString& address, const QStringList& senders);

// The date the date filters test: the primary date, or the fallback date for an
// item that has none (such as a draft, which was never delivered).
platform::OleDateTime MessageDate(const RdoMessage& message);

MessageFilter InDateRange(DateRange range);
MessageFilter InAnyDateRange(std::vector<DateRange> ranges);
MessageFilter FromSelectedSenders(QStringList senders);

}  // namespace engines
