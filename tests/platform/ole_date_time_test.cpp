/*
 * Tests OleDateTime, which converts between a day-count double and calendar parts, checks
 * validity, formats text, adds days and orders moments. A parameterised table checks each row in
 * both directions: from the value to its parts, and from the parts back to the value. Separate
 * tests cover impossible dates, C-locale formatting, day arithmetic across the epoch, ordering
 * below one second, and a day of week that starts on Sunday.
 */
#include "platform/ole_date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// One row of the two-way table; `name` becomes the test's suffix.
struct PartsCase {
  const char* name;
  double value;
  int year, month, day, hour, minute, second;
};

// OLE automation dates count days from 30 December 1899; before it the fraction still runs
// forward from midnight (-1.25 is 29 December 1899, 06:00).
constexpr PartsCase kParts[] = {
    {"Epoch", 0.0, 1899, 12, 30, 0, 0, 0},
    {"NoonAfterEpoch", 1.5, 1899, 12, 31, 12, 0, 0},
    {"BeforeEpochFractionCountsForward", -1.25, 1899, 12, 29, 6, 0, 0},
    {"FirstOf1900", 2.0, 1900, 1, 1, 0, 0, 0},
    {"AfternoonIn2026", 46367.0 + (15 * 3600 + 5 * 60 + 9) / 86400.0, 2026, 12, 11, 15, 5, 9},
    {"LastDayOfRange", 2958465.0, 9999, 12, 31, 0, 0, 0},
};

// Has no state of its own; its rows come from kParts through the instantiation below.
class OleDateTimeParts : public testing::TestWithParam<PartsCase> {};

TEST_P(OleDateTimeParts, ValueAndPartsAgree) {
  const PartsCase& row = GetParam();
  const OleDateTime from_value(row.value);
  // ASSERT rather than EXPECT, so an invalid value ends the row before any of its parts are
  // compared.
  ASSERT_TRUE(from_value.IsValid());
  EXPECT_EQ(from_value.Year(), row.year);
  EXPECT_EQ(from_value.Month(), row.month);
  EXPECT_EQ(from_value.Day(), row.day);
  EXPECT_EQ(from_value.Hour(), row.hour);
  EXPECT_EQ(from_value.Minute(), row.minute);
  EXPECT_EQ(from_value.Second(), row.second);
  // Reverse direction: a tolerance of 1e-9 day (about 86 microseconds) absorbs the floating sum in
  // rows such as AfternoonIn2026.
  const OleDateTime from_parts(row.year, row.month, row.day, row.hour, row.minute, row.second);
  EXPECT_NEAR(from_parts.value(), row.value, 1e-9);
}

// Names each run after its row, e.g. Platform/OleDateTimeParts.ValueAndPartsAgree/Epoch.
INSTANTIATE_TEST_SUITE_P(Platform, OleDateTimeParts, testing::ValuesIn(kParts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OleDateTime, DefaultIsZeroAndValid) {
  const OleDateTime moment;
  EXPECT_EQ(moment.value(), 0.0);
  EXPECT_TRUE(moment.IsValid());
}

TEST(OleDateTime, ImpossibleDatesAreInvalid) {
  // The rows are 30 February, month 13, year 99, hour 24 and minute 60; the test expects each of
  // them to be rejected.
  constexpr int kBad[][6] = {{2026, 2, 30, 0, 0, 0}, {2026, 13, 1, 0, 0, 0}, {99, 1, 1, 0, 0, 0},
                             {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0}};
  for (const auto& parts : kBad) {
    // Packs the date into one number, e.g. 2026*10000 + 2*100 + 30 = 20260230; the hour-24 and
    // minute-60 rows both show 20260101.
    SCOPED_TRACE(parts[0] * 10000 + parts[1] * 100 + parts[2]);
    EXPECT_FALSE(OleDateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]).IsValid());
  }
  // An invalid moment formats to fixed text, whatever the format string asks for.
  EXPECT_EQ(OleDateTime(2026, 2, 30, 0, 0, 0).Format("%Y"), QStringLiteral("Invalid DateTime"));
}

TEST(OleDateTime, FormatsInTheCLocale) {
  struct Row {
    const char* format;
    const char* expected;
  };
  // 11 December 2026 is a Friday; the 6 December value below is a Sunday at 00:30.
  const OleDateTime afternoon(2026, 12, 11, 15, 5, 9);
  const OleDateTime sunday(2026, 12, 6, 0, 30, 0);
  constexpr Row kAfternoon[] = {
      {"%b-%d-%Y(%I-%M-%S-%p)", "Dec-11-2026(03-05-09-PM)"},
      {"%H:%M %a %j %y %m %%", "15:05 Fri 345 26 12 %"},
  };
  for (const Row& row : kAfternoon) {
    SCOPED_TRACE(row.format);
    EXPECT_EQ(afternoon.Format(row.format), QString::fromUtf8(row.expected));
  }
  EXPECT_EQ(sunday.Format("%A, %B %d, %Y"), QStringLiteral("Sunday, December 06, 2026"));
  // Under the 12-hour clock, 00:30 shows as 12 AM, not 00.
  EXPECT_EQ(sunday.Format("%I %p"), QStringLiteral("12 AM"));
}

TEST(OleDateTime, AddDaysCrossesTheEpoch) {
  // 31 December 1899 06:00 is 1.25. Plain subtraction would give 1.25 - 2 = -0.75, which by the
  // epoch rule reads as 30 December 18:00. The expected result is -1.25, which is 29 December
  // 06:00.
  const OleDateTime morning(1899, 12, 31, 6, 0, 0);
  const OleDateTime earlier = morning.AddDays(-2);
  EXPECT_EQ(earlier.Day(), 29);
  EXPECT_EQ(earlier.Hour(), 6);
  EXPECT_NEAR(earlier.value(), -1.25, 1e-9);
  EXPECT_TRUE(earlier < morning);
  // 2026 is not a leap year, so the day before 1 March is 28 February.
  EXPECT_EQ(OleDateTime(2026, 3, 1, 0, 0, 0).AddDays(-1).Day(), 28);
}

// Bounds of a date range are compared at the type's full resolution: a moment
// a fraction of a second past an end lies after it, whatever the display shows.
TEST(OleDateTime, OrdersExactlyBelowASecond) {
  // One second as a fraction of a day, about 1.157e-5.
  constexpr double kSecond = 1.0 / 86400.0;
  const OleDateTime end(2011, 6, 21, 23, 59, 59);
  struct Row {
    const char* name;
    OleDateTime earlier;
    OleDateTime later;
  };
  // Every pair differs by less than a displayed second: 0.4 s either side of the end, single
  // milliseconds set through the seven-argument constructor, and a pair before the epoch.
  const Row kRows[] = {
      {"FourTenthsAfter", end, OleDateTime(end.value() + 0.4 * kSecond)},
      {"FourTenthsBefore", OleDateTime(end.value() - 0.4 * kSecond), end},
      {"OneMillisecondApart", OleDateTime(2011, 6, 21, 23, 59, 59, 998),
       OleDateTime(2011, 6, 21, 23, 59, 59, 999)},
      {"LastMillisecondAndMidnight", OleDateTime(2011, 6, 21, 23, 59, 59, 999),
       OleDateTime(2011, 6, 22, 0, 0, 0)},
      {"BeforeTheEpoch", OleDateTime(1899, 12, 29, 6, 0, 0, 100),
       OleDateTime(1899, 12, 29, 6, 0, 0, 200)},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // Both directions are checked, so a comparison that always answered true would fail.
    EXPECT_TRUE(row.earlier < row.later);
    EXPECT_FALSE(row.later < row.earlier);
  }
}

TEST(OleDateTime, ShowsTheLastMillisecondOfADayOnThatDay) {
  const OleDateTime last(2026, 3, 29, 23, 59, 59, 999);
  // 23:59:59.999 must not round up to the next day when it is shown.
  EXPECT_EQ(last.Format("%Y-%m-%d %H:%M:%S"), QStringLiteral("2026-03-29 23:59:59"));
  EXPECT_EQ(last.Day(), 29);
  // The milliseconds survive conversion to QDateTime.
  EXPECT_EQ(last.ToQDateTime().time().msec(), 999);
}

TEST(OleDateTime, DayOfWeekStartsOnSunday) {
  // Sunday 6 December 2026 is 1, and Saturday 12 December is 7.
  EXPECT_EQ(OleDateTime(2026, 12, 6, 0, 0, 0).DayOfWeek(), 1);
  EXPECT_EQ(OleDateTime(2026, 12, 12, 0, 0, 0).DayOfWeek(), 7);
}

}  // namespace
}  // namespace platform
