#pragma once

#include <QDate>

#include "platform/ole_date_time.h"

// One date range, both ends inclusive.
struct DateRange {
  platform::OleDateTime dtStart;
  platform::OleDateTime dtEnd;
};

// The whole days from `first` to `last`, local time: 00:00:00.000 of the first to
// 23:59:59.999 of the last. A range holds whole days whatever the time it was made at.
DateRange WholeDays(const QDate& first, const QDate& last);
