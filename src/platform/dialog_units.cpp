#include "platform/dialog_units.h"

#include <QFontMetrics>
#include <QString>

namespace platform {
namespace {

// The templates were laid out in 8-point "MS Shell Dlg": base units of 6 x 13 pixels around a
// glyph averaging about 5.7 pixels, the slack their texts were fitted into. DejaVu Sans
// Condensed at 8 points, a little tighter, gives the same base units and the same slack.
constexpr char kDialogFontFamily[] = "DejaVu Sans Condensed";
constexpr int kDialogFontPoints = 8;
constexpr qreal kDialogLetterSpacing = -0.3;  // pixels between glyphs

int ToPixels(int units, int base_unit, int units_per_base) {
  return (units * base_unit + units_per_base / 2) / units_per_base;
}

}  // namespace

QFont DialogFont() {
  QFont font(QString::fromLatin1(kDialogFontFamily));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(kDialogFontPoints);
  font.setLetterSpacing(QFont::AbsoluteSpacing, kDialogLetterSpacing);
  return font;
}

DialogBaseUnits BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  const int letters = metrics.horizontalAdvance(
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {(letters / 26 + 1) / 2, metrics.height()};
}

QRect DialogUnitsToPixels(const DialogRect& rect) {
  // Fonts do not change while the program runs; measure once, on the UI thread.
  static const DialogBaseUnits base = BaseUnitsOf(DialogFont());
  return QRect(ToPixels(rect.x, base.x, 4), ToPixels(rect.y, base.y, 8),
               ToPixels(rect.width, base.x, 4), ToPixels(rect.height, base.y, 8));
}

}  // namespace platform
