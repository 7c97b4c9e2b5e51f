/*
 * Converts two dates' year, month and day into OLE date-times spanning both whole days.
 */
#include "app/date_range.h"

DateRange WholeDays(const QDate& first, const QDate& last) {
  return {platform::OleDateTime(first.year(), first.month(), first.day(), 0, 0, 0),
          platform::OleDateTime(last.year(), last.month(), last.day(), 23, 59, 59, 999)};
}
