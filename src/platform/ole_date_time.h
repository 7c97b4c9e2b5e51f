#pragma once

#include <QDateTime>
#include <QString>

namespace platform {

// An OLE automation date: days since 30 December 1899 as a double, the fraction being the
// time of day (for days before the epoch the fraction still counts forward from midnight:
// -1.25 is 29 December 1899, 06:00), with a valid/invalid status. Default: 0.0, valid.
// Ordering is exact, to the double's resolution; only the parts and texts are rounded, to
// the millisecond.
class OleDateTime {
 public:
  enum class Status { kValid, kInvalid };

  OleDateTime() = default;
  explicit OleDateTime(double value);
  // An invalid date-time when a part is out of range (year 100..9999, a real calendar day,
  // hour 0..23, minute and second 0..59, millisecond 0..999).
  OleDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0);

  static OleDateTime Now();  // local time
  static OleDateTime FromQDateTime(const QDateTime& local);

  double value() const { return value_; }
  Status status() const { return status_; }
  bool IsValid() const { return status_ == Status::kValid; }
  void SetStatus(Status status) { status_ = status; }

  // Parts of a valid date-time, to the nearest millisecond (the second is not rounded up,
  // so 23:59:59.999 stays on its day); 0 (-1 for DayOfWeek) when invalid.
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;
  int DayOfWeek() const;  // 1 Sunday .. 7 Saturday
  QDateTime ToQDateTime() const;

  // Moves by a number of days (fractions are times of day), across the epoch too.
  OleDateTime AddDays(double days) const;

  // strftime-style text in the C locale: English day and month names, AM/PM. Supports
  // %a %A %b %B %d %H %I %j %m %M %p %S %y %Y %%. "Invalid DateTime" when invalid.
  QString Format(const char* format) const;

  friend bool operator==(const OleDateTime& a, const OleDateTime& b) {
    return a.status_ == b.status_ && a.value_ == b.value_;
  }
  // Orders by the moment meant, exactly; both must be valid.
  friend bool operator<(const OleDateTime& a, const OleDateTime& b);

 private:
  double value_ = 0.0;
  Status status_ = Status::kValid;
};

}  // namespace platform
