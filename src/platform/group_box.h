#pragma once

#include <QGroupBox>

#include "platform/control_base.h"

namespace platform {

// A framed caption around other controls; presses fall through to the dialog.
class GroupBox : public ControlBase<QGroupBox> {
 public:
  GroupBox(int id, QWidget* parent);

};

}  // namespace platform
