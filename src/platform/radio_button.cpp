#include "platform/radio_button.h"

namespace platform {

RadioButton::RadioButton(int id, QWidget* parent) : ControlBase(id, parent) {
  setAutoExclusive(false);
}

void RadioButton::nextCheckState() { setChecked(true); }

}  // namespace platform
