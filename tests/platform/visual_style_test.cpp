#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace {

// The colour at the middle of a radio button's indicator as drawn on screen.
QColor IndicatorMiddle(bool checked, bool enabled) {
  QRadioButton radio(QStringLiteral("MS Outlook 2000/2002"));
  radio.setChecked(checked);
  radio.setEnabled(enabled);
  radio.resize(radio.sizeHint());
  QStyleOptionButton option;
  option.initFrom(&radio);
  const QRect indicator =
      radio.style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, &radio);
  const QImage image = radio.grab().toImage();
  return image.pixelColor(indicator.center());
}

// Fusion's dot is a dim grey on the dark fields; the chosen radio must stand out.
TEST(VisualStyle, ChosenRadioShowsTheSchemesAmberDot) {
  const QColor amber = QApplication::palette().color(QPalette::Highlight);
  EXPECT_EQ(IndicatorMiddle(true, true), amber);
  EXPECT_NE(IndicatorMiddle(false, true), amber);
  EXPECT_NE(IndicatorMiddle(true, false), amber) << "a disabled choice is not lit";
}

// A field the user cannot type into (the password before Apply Password, every
// input while a job runs) must not look like one that takes typing.
TEST(VisualStyle, DisabledFieldIsGreyedOut) {
  const auto field_background = [](bool enabled) {
    QLineEdit field;
    field.setEnabled(enabled);
    field.resize(120, 22);
    return field.grab().toImage().pixelColor(60, 11);
  };
  EXPECT_GT(field_background(false).lightness(), field_background(true).lightness());
}

}  // namespace
