#pragma once

#include "platform/dialog_template.h"

class QWidget;

namespace platform {

// Makes the control a template line describes, placed and styled, as a child of `parent`.
// Internal to the platform: Dialog builds its windows with it.
QWidget* CreateControl(const ControlTemplate& line, QWidget* parent);

}  // namespace platform
