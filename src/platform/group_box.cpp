/*
 * A group box that lets mouse presses through to the widget beneath.
 */
#include "platform/group_box.h"

namespace platform {

GroupBox::GroupBox(int id, QWidget* parent) : ControlBase(id, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

}  // namespace platform
