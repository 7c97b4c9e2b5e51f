/*
 * Turns a period-combo row into a range of whole days counted back from a given day. Rows 1 to 3
 * are weeks, 4 to 7 months and 8 to 10 years; each helper picks the first and last day and passes
 * them to WholeDays.
 */
#include "ui/pages/date_periods.h"

namespace {

constexpr int kFirstWeekRow = 1;   // rows 1..3: 1, 2, 3 weeks
constexpr int kFirstMonthRow = 4;  // rows 4..7: the months below
constexpr int kFirstYearRow = 8;   // rows 8..10: 1, 2, 3 years
constexpr std::array<int, 4> kMonthsOfRow = {1, 3, 6, 9};

DateRange Weeks(int weeks, const QDate& today) {
  // On a Wednesday (3) this is 3, so sunday is three days back; on a Sunday (7) it is 0 and the
  // range ends today.
  const int days_since_sunday = today.dayOfWeek() % 7;  // Qt counts Monday 1 .. Sunday 7
  const QDate sunday = today.addDays(-days_since_sunday);
  // For weeks = 1 the start is six days before that Sunday, a Monday, giving seven whole days.
  return WholeDays(sunday.addDays(-(7 * weeks - 1)), sunday);
}

DateRange Months(int months, const QDate& today) {
  int month = today.month() - months;
  int year = today.year();
  // One wrap is enough because at most 9 months are taken: in month 3 with 6 months, -3 + 12 gives
  // month 9 of the previous year, and the range ends on the last day of month 2.
  if (month <= 0) {
    month += 12;
    --year;
  }
  const QDate first_of_this_month(today.year(), today.month(), 1);
  return WholeDays(QDate(year, month, 1), first_of_this_month.addDays(-1));
}

DateRange Years(int years, const QDate& today) {
  // For years = 2 this runs from the first day of the year two years back to the last day of last
  // year; the current year is never included.
  return WholeDays(QDate(today.year() - years, 1, 1), QDate(today.year() - 1, 12, 31));
}

}  // namespace

DateRange WholeDays(const QDate& first, const QDate& last) {
  return {platform::OleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
          platform::OleDateTime(last.year(), last.month(), last.day(), 23, 59, 59, 999)};
}

std::optional<DateRange> PredefinedPeriod(int row, const QDate& today) {
  if (row >= kFirstWeekRow && row < kFirstMonthRow) return Weeks(row - kFirstWeekRow + 1, today);
  if (row >= kFirstMonthRow && row < kFirstYearRow)
    return Months(kMonthsOfRow[row - kFirstMonthRow], today);
  // The upper bound is the table size, 11, so the year rows are 8 to 10.
  if (row >= kFirstYearRow && row < static_cast<int>(kPredefinedPeriodTexts.size()))
    return Years(row - kFirstYearRow + 1, today);
  return std::nullopt;
}
