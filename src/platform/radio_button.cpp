#include "platform/radio_button.h"

#include <QButtonGroup>

namespace platform {

RadioButton::RadioButton(int id, QWidget* parent) : ControlBase(id, parent) {
  setAutoExclusive(false);
}

// A click checks; it never clears. The button group also calls this on the button that was
// checked before another of its group, which must then clear.
void RadioButton::nextCheckState() {
  QButtonGroup* own_group = group();
  const bool another_was_checked =
      isChecked() && own_group != nullptr && own_group->checkedButton() != this;
  setChecked(!another_was_checked);
}

}  // namespace platform
