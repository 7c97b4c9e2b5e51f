#include "platform/ole_date_time.h"

#include <array>
#include <cmath>

namespace platform {
namespace {

constexpr qint64 kSecondsPerDay = 86400;
// Bounds of an OLE date: 1 January 100 and 31 December 9999.
constexpr double kMinValue = -657434.0;
constexpr double kMaxValue = 2958466.0;

const QDate kEpoch(1899, 12, 30);

constexpr std::array<const char*, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Seconds from the epoch on a straight time line; the OLE value runs backwards in its
// fraction before the epoch, this one never does.
qint64 ToLinearSeconds(double value) {
  const double days = std::trunc(value);
  const double fraction = std::fabs(value - days);
  const double linear = days * kSecondsPerDay + fraction * kSecondsPerDay;
  return static_cast<qint64>(std::llround(linear));
}

double FromLinearSeconds(qint64 seconds) {
  const qint64 days = seconds >= 0 ? seconds / kSecondsPerDay
                                   : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
  const double fraction = static_cast<double>(seconds - days * kSecondsPerDay) / kSecondsPerDay;
  return days >= 0 ? days + fraction : days - fraction;
}

QString TwoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

}  // namespace

OleDateTime::OleDateTime(double value)
    : value_(value),
      status_(value >= kMinValue && value < kMaxValue ? Status::kValid : Status::kInvalid) {}

OleDateTime::OleDateTime(int year, int month, int day, int hour, int minute, int second) {
  const QDate date(year, month, day);
  const bool valid = year >= 100 && year <= 9999 && date.isValid() && hour >= 0 && hour < 24 &&
                     minute >= 0 && minute < 60 && second >= 0 && second < 60;
  if (!valid) {
    status_ = Status::kInvalid;
    return;
  }
  const qint64 seconds =
      kEpoch.daysTo(date) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  value_ = FromLinearSeconds(seconds);
}

OleDateTime OleDateTime::Now() { return FromQDateTime(QDateTime::currentDateTime()); }

OleDateTime OleDateTime::FromQDateTime(const QDateTime& local) {
  if (!local.isValid()) {
    OleDateTime invalid;
    invalid.status_ = Status::kInvalid;
    return invalid;
  }
  const QDate date = local.date();
  const QTime time = local.time();
  return OleDateTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                     time.second());
}

QDateTime OleDateTime::ToQDateTime() const {
  if (!IsValid()) return {};
  const qint64 seconds = ToLinearSeconds(value_);
  const qint64 days = seconds >= 0 ? seconds / kSecondsPerDay
                                   : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
  const int in_day = static_cast<int>(seconds - days * kSecondsPerDay);
  return QDateTime(kEpoch.addDays(days), QTime(0, 0).addSecs(in_day));
}

int OleDateTime::Year() const { return IsValid() ? ToQDateTime().date().year() : 0; }
int OleDateTime::Month() const { return IsValid() ? ToQDateTime().date().month() : 0; }
int OleDateTime::Day() const { return IsValid() ? ToQDateTime().date().day() : 0; }
int OleDateTime::Hour() const { return IsValid() ? ToQDateTime().time().hour() : 0; }
int OleDateTime::Minute() const { return IsValid() ? ToQDateTime().time().minute() : 0; }
int OleDateTime::Second() const { return IsValid() ? ToQDateTime().time().second() : 0; }

int OleDateTime::DayOfWeek() const {
  if (!IsValid()) return -1;
  return ToQDateTime().date().dayOfWeek() % 7 + 1;
}

OleDateTime OleDateTime::AddDays(double days) const {
  if (!IsValid()) return *this;
  const qint64 seconds = ToLinearSeconds(value_) + std::llround(days * kSecondsPerDay);
  return OleDateTime(FromLinearSeconds(seconds));
}

bool operator<(const OleDateTime& a, const OleDateTime& b) {
  return ToLinearSeconds(a.value_) < ToLinearSeconds(b.value_);
}

QString OleDateTime::Format(const char* format) const {
  if (!IsValid()) return QStringLiteral("Invalid DateTime");
  const QDateTime moment = ToQDateTime();
  const QDate date = moment.date();
  const QTime time = moment.time();
  const int hour12 = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
  QString text;
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%' || p[1] == '\0') {
      text += QLatin1Char(*p);
      continue;
    }
    switch (*++p) {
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
      default: text += QLatin1Char('%'); text += QLatin1Char(*p); break;
    }
  }
  return text;
}

}  // namespace platform
