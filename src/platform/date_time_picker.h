#pragma once

#include <QDateTimeEdit>
#include <QTime>

#include "platform/control_base.h"
#include "platform/ole_date_time.h"

namespace platform {

// A short-date picker with a drop-down calendar. It shows the date only but keeps a time of
// day: the moment it was made, until SetTime() gives another.
class DateTimePicker : public ControlBase<QDateTimeEdit> {
 public:
  DateTimePicker(int id, QWidget* parent);

  // The picked date with the picker's time of day.
  OleDateTime Time() const;
  void SetTime(const OleDateTime& moment);

 private:
  QTime time_of_day_;
};

}  // namespace platform
