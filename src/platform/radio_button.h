#pragma once

#include <QRadioButton>

#include "platform/control_base.h"

namespace platform {

// A radio button that checks itself when clicked. Radio buttons of one group (a button with
// style::kGroupStart and the radio buttons after it up to the next group start) clear each
// other; a button that starts a group and is alone in it clears nothing, so the page sets
// and clears its neighbours itself.
class RadioButton : public ControlBase<QRadioButton> {
 public:
  RadioButton(int id, QWidget* parent);

 protected:
  void nextCheckState() override;
  // The whole control answers a click, not only its circle and text.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace platform
