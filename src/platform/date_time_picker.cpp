#include "platform/date_time_picker.h"

namespace platform {

DateTimePicker::DateTimePicker(int id, QWidget* parent)
    : ControlBase(id, parent), time_of_day_(QTime::currentTime()) {
  setDisplayFormat(QStringLiteral("M/d/yyyy"));
  setCalendarPopup(true);
  setDate(QDate::currentDate());
}

OleDateTime DateTimePicker::Time() const {
  return OnUiThread([&] { return OleDateTime::FromQDateTime(QDateTime(date(), time_of_day_)); });
}

void DateTimePicker::SetTime(const OleDateTime& moment) {
  OnUiThread([&] {
    const QDateTime value = moment.ToQDateTime();
    if (!value.isValid()) return;
    time_of_day_ = value.time();
    setDate(value.date());
  });
}

}  // namespace platform
