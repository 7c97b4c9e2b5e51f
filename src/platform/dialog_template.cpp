#include "platform/dialog_template.h"

namespace platform {
namespace {

// Average character width and height of 8-point "MS Shell Dlg" at 96 dots per inch.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int ToPixelsX(int units) { return (units * kBaseUnitX + 2) / 4; }
int ToPixelsY(int units) { return (units * kBaseUnitY + 4) / 8; }

}  // namespace

QRect DialogUnitsToPixels(const DialogRect& rect) {
  return QRect(ToPixelsX(rect.x), ToPixelsY(rect.y), ToPixelsX(rect.width),
               ToPixelsY(rect.height));
}

}  // namespace platform
