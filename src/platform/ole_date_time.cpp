/*
 * Converts between OLE automation dates and calendar parts, QDateTime values and text. Every
 * conversion goes through a linear day count (ToLinearDays and FromLinearDays), because below zero
 * the OLE value keeps its whole days negative while its fraction counts forward. Adding and
 * comparing happen on the linear scale and are then mapped back. Parts and text come from
 * ToQDateTime, which rounds to the millisecond, so each accessor rebuilds a QDateTime on every
 * call. An invalid object short-circuits to 0, -1, an empty QDateTime or a fixed text.
 */
#include "platform/ole_date_time.h"

#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr qint64 kMillisecondsPerDay = 86'400'000;
// Bounds of an OLE date: 1 January 100 and 31 December 9999.
constexpr double kMinValue = -657434.0;
// The double constructor takes kMinValue as inclusive and this bound as exclusive.
constexpr double kMaxValue = 2958466.0;

// Day 0 of the OLE scale; any day before it has a negative whole part.
const QDate kEpoch(1899, 12, 30);

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Days from the epoch on a straight time line; the OLE value runs backwards in its
// fraction before the epoch, this one never does. Not rounded: it orders moments.
double ToLinearDays(double value) {
  const double days = std::trunc(value);
  // Example: -1.25 truncates to -1, and adding back 0.25 gives -0.75, that is 18 hours before the
  // epoch; a non-negative value comes back unchanged.
  return days + std::fabs(value - days);
}

double FromLinearDays(double linear) {
  // This is the inverse of ToLinearDays: -0.75 floors to -1 with a fraction of 0.25, and a
  // negative day subtracts its fraction, which gives -1.25 again.
  const double days = std::floor(linear);
  const double fraction = linear - days;
  return days >= 0 ? days + fraction : days - fraction;
}

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

}  // namespace

OleDateTime::OleDateTime(double value)
    : value_(value),
      status_(value >= kMinValue && value < kMaxValue ? Status::kValid : Status::kInvalid) {}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  const QDate date(year, month, day);
  // The year is checked on its own because QDate accepts years outside the OLE range; isValid
  // rejects days such as 30 February.
  const bool valid = year >= 100 && year <= 9999 && date.isValid() && hour >= 0 && hour < 24 &&
                     minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
                     millisecond < 1000;
  if (!valid) {
    status_ = Status::kInvalid;
    return;
  }
  // Milliseconds since midnight, in 64 bits; 23:59:59.999 gives 86,399,999, just under one day.
  const qint64 in_day = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  // Example: 2 January 1900 12:00 is 3 days plus 43,200,000 / 86,400,000, so 3.5. 29 December 1899
  // 06:00 is -1 + 0.25 = -0.75 linear, stored as -1.25.
  value_ = FromLinearDays(static_cast<double>(kEpoch.daysTo(date)) +
                          static_cast<double>(in_day) / kMillisecondsPerDay);
}

OleDateTime OleDateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

OleDateTime OleDateTime::FromQDateTime(const QDateTime& local) {
  // An invalid QDateTime gives an invalid result. A valid one goes through the parts constructor,
  // so a year outside 100..9999 also comes out invalid.
  if (!local.isValid()) {
    OleDateTime invalid;
    invalid.status_ = Status::kInvalid;
    return invalid;
  }
  const QDate date = local.date();
  const QTime time = local.time();
  return OleDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second(), time.msec());
}

QDateTime OleDateTime::ToQDateTime() const {
  if (!IsValid()) return {};
  // Rounded to the millisecond for showing; whole days counted down, so the time of day
  // never goes negative.
  const qint64 ms = std::llround(ToLinearDays(value_) * kMillisecondsPerDay);
  // Floor division for negative counts: -64,800,000 ms gives day -1 and leaves 21,600,000 ms,
  // which is 06:00 on 29 December 1899.
  const qint64 days =
      ms >= 0 ? ms / kMillisecondsPerDay : -((-ms + kMillisecondsPerDay - 1) / kMillisecondsPerDay);
  const int in_day = static_cast<int>(ms - days * kMillisecondsPerDay);
  return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(in_day));
}

int OleDateTime::Year() const { return IsValid() ? ToQDateTime().date().year() : 0; }
int OleDateTime::Month() const { return IsValid() ? ToQDateTime().date().month() : 0; }
int OleDateTime::Day() const { return IsValid() ? ToQDateTime().date().day() : 0; }
int OleDateTime::Hour() const { return IsValid() ? ToQDateTime().time().hour() : 0; }
int OleDateTime::Minute() const { return IsValid() ? ToQDateTime().time().minute() : 0; }
int OleDateTime::Second() const { return IsValid() ? ToQDateTime().time().second() : 0; }

int OleDateTime::DayOfWeek() const {
  if (!IsValid()) return -1;
  // Qt numbers Monday 1 to Sunday 7; % 7 turns Sunday into 0, so Sunday becomes 1 and Saturday 7.
  return ToQDateTime().date().dayOfWeek() % 7 + 1;
}

OleDateTime OleDateTime::AddDays(double days) const {
  if (!IsValid()) return *this;
  // The sum is rebuilt through the double constructor, so a result past either bound comes back
  // invalid.
  return OleDateTime(FromLinearDays(ToLinearDays(value_) + days));
}

bool operator<(const OleDateTime& a, const OleDateTime& b) {
  // Raw doubles would put -1.5 (29 December 12:00, linear -0.5) before -1.25 (06:00, linear
  // -0.75); the linear scale orders them by time instead. Status is not looked at.
  return ToLinearDays(a.value_) < ToLinearDays(b.value_);
}

QString OleDateTime::Format(const char* format) const {
  if (!IsValid()) return QStringLiteral("Invalid DateTime");
  const QDateTime moment = ToQDateTime();
  const QDate date = moment.date();
  const QTime time = moment.time();
  // 12-hour clock: hours 0 and 12 show 12, and hour 13 shows 1.
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  QString text;
  for (const char* p = format; *p != '\0'; ++p) {
    // A lone '%' at the end of the format is copied as it is.
    if (*p != '%' || p[1] == '\0') {
      text += QLatin1Char(*p);
      continue;
    }
    switch (*++p) {
      // Uses the same % 7 as DayOfWeek, but zero-based, with Sunday at 0.
      case 'a': text += QString::fromLatin1(kDayNames[date.dayOfWeek() % 7]).left(3); break;
      case 'A': text += QString::fromLatin1(kDayNames[date.dayOfWeek() % 7]); break;
      case 'b': text += QString::fromLatin1(kMonthNames[date.month() - 1]).left(3); break;
      case 'B': text += QString::fromLatin1(kMonthNames[date.month() - 1]); break;
      case 'd': text += TwoDigits(date.day()); break;
      case 'H': text += TwoDigits(time.hour()); break;
      case 'I': text += TwoDigits(hour12); break;
      case 'j': text += QString::number(date.dayOfYear()).rightJustified(3, QLatin1Char('0')); break;
      case 'm': text += TwoDigits(date.month()); break;
      case 'M': text += TwoDigits(time.minute()); break;
      case 'p': text += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"); break;
      case 'S': text += TwoDigits(time.second()); break;
      case 'y': text += TwoDigits(date.year() % 100); break;
      case 'Y': text += QString::number(date.year()); break;
      case '%': text += QLatin1Char('%'); break;
      // An unknown conversion is copied through together with its '%'.
      default: text += QLatin1Char('%'); text += QLatin1Char(*p); break;
    }
  }
  return text;
}

}  // namespace platform
