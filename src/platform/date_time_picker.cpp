/*
 * A month/day/year date editor with a popup calendar that starts at today. Its date is read and
 * set on the UI thread.
 */
#include "platform/date_time_picker.h"

namespace platform {

DateTimePicker::DateTimePicker(int id, QWidget* parent) : ControlBase(id, parent) {
  setDisplayFormat(QStringLiteral("M/d/yyyy"));
  setCalendarPopup(true);
  setDate(QDate::currentDate());
}

QDate DateTimePicker::Date() const {
  return OnUiThread([&] { return date(); });
}

void DateTimePicker::SetDate(const QDate& day) {
  OnUiThread([&] { setDate(day); });
}

}  // namespace platform
