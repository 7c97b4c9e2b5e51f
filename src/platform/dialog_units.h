#pragma once

#include <QFont>
#include <QRect>

#include "platform/dialog_template.h"

namespace platform {

// The font every dialog is drawn with; its metrics set the size of a dialog unit.
QFont DialogFont();

// Pixels per 4 horizontal and per 8 vertical dialog units: the font's average character
// width (over A-Z and a-z, rounded half up) and its height.
struct DialogBaseUnits {
  int x = 0;
  int y = 0;
};
DialogBaseUnits BaseUnitsOf(const QFont& font);

// Pixels of a template rectangle, in the base units of DialogFont().
QRect DialogUnitsToPixels(const DialogRect& rect);

}  // namespace platform
