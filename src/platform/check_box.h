#pragma once

#include <QCheckBox>

#include "platform/control_base.h"

namespace platform {

// A two-state check box that ticks and clears itself when clicked.
class CheckBox : public ControlBase<QCheckBox> {
 public:
  using ControlBase::ControlBase;

 protected:
  // The whole control answers a click, not only its box and text.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace platform
