#include "component/ole_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// FILETIME of a Unix time: 100 ns ticks since 1601.
constexpr pst::FileTime FromUnix(std::int64_t seconds) {
  return (seconds + 11'644'473'600) * 10'000'000;
}

struct DateCase {
  const char* name;
  const char* time_zone;  // POSIX TZ: "UTC-2" is two hours east of UTC
  pst::FileTime time;
  double expected;  // OLE dates: 25569 is 1 January 1970, 36526 is 1 January 2000
};

const DateCase kDates[] = {
    {"UnixEpoch", "UTC0", FromUnix(0), 25569.0},
    {"Year2000Noon", "UTC0", FromUnix(946'684'800 + 43'200), 36526.5},
    {"EastOfUtcMovesForward", "XXX-2", FromUnix(946'684'800), 36526.0 + 2.0 / 24},
    {"WestOfUtcCrossesTheDay", "XXX5", FromUnix(946'684'800), 36525.0 + 19.0 / 24},
    {"BeforeTheOleEpochCountsTimeForward", "UTC0", FromUnix(-2'209'226'400), -1.25},
};

TEST(OleDate, ConvertsFileTimeToLocalOleDate) {
  for (const DateCase& row : kDates) {
    SCOPED_TRACE(row.name);
    setenv("TZ", row.time_zone, 1);
    tzset();
    EXPECT_NEAR(component::LocalOleDate(row.time), row.expected, 1e-9);
  }
}

}  // namespace
