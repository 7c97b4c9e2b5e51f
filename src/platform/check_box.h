#pragma once

#include <QCheckBox>

#include "platform/control_base.h"

namespace platform {

// A two-state check box that ticks and clears itself when clicked.
class CheckBox : public ControlBase<QCheckBox> {
 public:
  using ControlBase::ControlBase;
};

}  // namespace platform
