#pragma once

#include <QDate>
#include <QDateTimeEdit>

#include "platform/control_base.h"

namespace platform {

// A short-date picker with a drop-down calendar, starting at today's date. It picks a day:
// the time of day is not its business.
class DateTimePicker : public ControlBase<QDateTimeEdit> {
 public:
  DateTimePicker(int id, QWidget* parent);

  QDate Date() const;
  void SetDate(const QDate& day);
};

}  // namespace platform
