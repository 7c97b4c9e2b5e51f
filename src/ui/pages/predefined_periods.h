#pragma once

// The eleven predefined periods of the date-range page: the texts of its combo
// box rows, and the whole days each row covers counted back from today.

#include <array>
#include <optional>

#include <QDate>

#include "app/date_range.h"

inline constexpr std::array<const char*, 11> kPredefinedPeriodTexts = {
    "All Time",           "Last 1 week Items",  "Last 2 week Items",  "Last 3 week Items",
    "Last 1 month Items", "Last 3 month Items", "Last 6 month Items", "Last 9 month Items",
    "Last 1 Year Items",  "Last 2 Year Items",  "Last 3 Year Items"};

// The range of a row on `today`; none for "All Time" (row 0) or a row out of the table.
// Week rows end on the latest Sunday (today on a Sunday) and start on a Monday; month and
// year rows end on the last day of the previous month or year. Every range holds whole days.
std::optional<DateRange> PredefinedPeriod(int row, const QDate& today);
