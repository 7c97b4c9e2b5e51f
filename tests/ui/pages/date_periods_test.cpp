// The predefined periods of the date-range page on a fixed "today": whole days,
// weeks ending on the latest Sunday, months and years ending on the last day of
// the previous one. 6 December 2026 is a Sunday.

#include "ui/pages/date_periods.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* name;
  QDate today;
  int row;
  QDate first;
  QDate last;
};

const QDate kWednesdayInJanuary(2027, 1, 13);
const QDate kSundayInJanuary(2027, 1, 10);

const Case kCases[] = {
    // Monday nine days before a Wednesday to the Sunday three days before it.
    {"OneWeekOnAWednesday", kWednesdayInJanuary, 1, {2027, 1, 4}, {2027, 1, 10}},
    {"TwoWeeksOnAWednesday", kWednesdayInJanuary, 2, {2026, 12, 28}, {2027, 1, 10}},
    {"ThreeWeeksOnAWednesday", kWednesdayInJanuary, 3, {2026, 12, 21}, {2027, 1, 10}},
    {"OneWeekOnASundayEndsToday", kSundayInJanuary, 1, {2027, 1, 4}, {2027, 1, 10}},
    {"ThreeWeeksOnASunday", kSundayInJanuary, 3, {2026, 12, 21}, {2027, 1, 10}},
    {"OneWeekOnASaturday", {2026, 12, 12}, 1, {2026, 11, 30}, {2026, 12, 6}},
    {"LastMonthInJanuaryIsDecember", kWednesdayInJanuary, 4, {2026, 12, 1}, {2026, 12, 31}},
    {"ThreeMonthsInJanuary", kWednesdayInJanuary, 5, {2026, 10, 1}, {2026, 12, 31}},
    {"SixMonthsInJanuary", kWednesdayInJanuary, 6, {2026, 7, 1}, {2026, 12, 31}},
    {"NineMonthsInJanuary", kWednesdayInJanuary, 7, {2026, 4, 1}, {2026, 12, 31}},
    {"ThreeMonthsInFebruary", {2027, 2, 17}, 5, {2026, 11, 1}, {2027, 1, 31}},
    {"LastMonthOfALeapFebruary", {2028, 3, 1}, 4, {2028, 2, 1}, {2028, 2, 29}},
    {"NineMonthsInSeptemberWrapsToDecember", {2026, 9, 30}, 7, {2025, 12, 1}, {2026, 8, 31}},
    {"NineMonthsInOctoberStaysInTheYear", {2026, 10, 14}, 7, {2026, 1, 1}, {2026, 9, 30}},
    {"LastYear", kWednesdayInJanuary, 8, {2026, 1, 1}, {2026, 12, 31}},
    {"TwoYears", kWednesdayInJanuary, 9, {2025, 1, 1}, {2026, 12, 31}},
    {"ThreeYears", {2026, 12, 31}, 10, {2023, 1, 1}, {2025, 12, 31}},
};

class PredefinedPeriods : public testing::TestWithParam<Case> {};

TEST_P(PredefinedPeriods, CoverWholeDaysBackFromToday) {
  const Case& row = GetParam();
  const std::optional<DateRange> period = PredefinedPeriod(row.row, row.today);
  ASSERT_TRUE(period.has_value());
  EXPECT_EQ(period->dtStart.Format("%Y-%m-%d %H:%M:%S"),
            row.first.toString(u"yyyy-MM-dd") + QStringLiteral(" 00:00:00"));
  EXPECT_EQ(period->dtStart.ToQDateTime().time().msec(), 0);
  EXPECT_EQ(period->dtEnd.Format("%Y-%m-%d %H:%M:%S"),
            row.last.toString(u"yyyy-MM-dd") + QStringLiteral(" 23:59:59"));
  EXPECT_EQ(period->dtEnd.ToQDateTime().time().msec(), 999);
  // The last day's final moment is in, the next day's midnight is out.
  const platform::OleDateTime next_midnight(row.last.year(), row.last.month(), row.last.day(), 0, 0,
                                            0);
  EXPECT_TRUE(period->dtEnd < next_midnight.AddDays(1));
}

INSTANTIATE_TEST_SUITE_P(Pages, PredefinedPeriods, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PredefinedPeriods, AllTimeAndRowsOutsideTheTableHaveNoRange) {
  for (int row : {0, -1, 11}) {
    SCOPED_TRACE(row);
    EXPECT_FALSE(PredefinedPeriod(row, kWednesdayInJanuary).has_value());
  }
}

}  // namespace
