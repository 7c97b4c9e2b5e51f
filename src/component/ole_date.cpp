/*
 * Converts a FILETIME tick count to a local-time OLE date: localtime_r gives the civil date and
 * clock time, and the day number counts from 30 December 1899.
 */
#include "component/ole_date.h"

#include <ctime>

namespace component {
namespace {

// FILETIME ticks are 100 ns from 1 January 1601; Unix time starts 11644473600 s later.
constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kUnixEpochSeconds = 11'644'473'600;
constexpr double kSecondsPerDay = 86'400.0;

// Days from 1 January 1970 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // January and February count as the end of the previous year, so a leap day falls last; 1
  // January 1970 gives 0.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto year_of_era = static_cast<unsigned>(year - era * 400);
  const unsigned day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + static_cast<std::int64_t>(day_of_era) - 719468;
}

// Evaluates to -25569, so local midnight of 1 January 1970 becomes OLE date 25569.
const std::int64_t kOleEpochDays = DaysFromCivil(1899, 12, 30);

}  // namespace

double LocalOleDate(pst::FileTime time) {
  std::int64_t seconds = time / kTicksPerSecond;
  std::int64_t ticks = time % kTicksPerSecond;
  // Floor division: a time of -5 ticks becomes -1 second and 9999995 ticks.
  if (ticks < 0) {
    ticks += kTicksPerSecond;
    --seconds;
  }
  const std::time_t unix_time = static_cast<std::time_t>(seconds - kUnixEpochSeconds);
  std::tm local{};
  // A time localtime_r cannot convert gives 0.0, as a missing time does.
  if (localtime_r(&unix_time, &local) == nullptr) return 0.0;
  const std::int64_t days =
      DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1),
                    static_cast<unsigned>(local.tm_mday)) -
      kOleEpochDays;
  const double day_seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec +
                             static_cast<double>(ticks) / kTicksPerSecond;
  // OLE dates before 1899 count the day backwards but the time forwards.
  const double fraction = day_seconds / kSecondsPerDay;
  // Example: 29 December 1899 at 06:00 has days -1 and gives -1.25; 31 December at 06:00 gives
  // 1.25.
  return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

}  // namespace component
