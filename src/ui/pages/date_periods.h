#pragma once

// Date ranges as the date-range page makes them: whole days, picked by hand or
// one of the eleven predefined periods counted back from today.

#include <array>
#include <optional>

#include <QDate>

#include "engines/date_range.h"

// The whole days from `first` to `last`, local time: 00:00:00.000 of the first to
// 23:59:59.999 of the last. A range holds whole days whatever the time it was made at.
DateRange WholeDays(const QDate& first, const QDate& last);

// The texts of the period rows, in their order.
inline constexpr std::array<const char*, 11> kPredefinedPeriodTexts = {
    "All Time",           "Last 1 week Items",  "Last 2 week Items",  "Last 3 week Items",
    "Last 1 month Items", "Last 3 month Items", "Last 6 month Items", "Last 9 month Items",
    "Last 1 Year Items",  "Last 2 Year Items",  "Last 3 Year Items"};

// The range of a row on `today`; none for "All Time" (row 0) or a row out of the table.
// Week rows end on the latest Sunday (today on a Sunday) and start on a Monday; month and
// year rows end on the last day of the previous month or year. Every range holds whole days.
std::optional<DateRange> PredefinedPeriod(int row, const QDate& today);
