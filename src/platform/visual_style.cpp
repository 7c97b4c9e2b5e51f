/*
 * Installs one dark look for the whole application in three layers: a proxy of Fusion that redraws
 * a few primitives, a palette of colour roles, and a style sheet for widgets the palette alone
 * leaves flat. The proxy's painters take their amber and grey from the palette's Highlight and Mid
 * roles, so changing those roles changes the focus frame and radio dot too. The style sheet names
 * its own literal colours and does not follow the palette.
 */
#include "platform/visual_style.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace platform {
namespace {

// Highlight and BrightText share the amber; Highlight is also what the proxy's focus frame and
// radio dot paint with.
QPalette DarkPalette() {
  const QColor surface(0x3a, 0x3a, 0x3c);
  const QColor field(0x23, 0x23, 0x25);
  const QColor text(0xf2, 0xf2, 0xf2);
  const QColor amber(0xf7, 0xb5, 0x3c);
  QPalette colors;
  colors.setColor(QPalette::Window, surface);
  colors.setColor(QPalette::WindowText, text);
  colors.setColor(QPalette::Base, field);
  // darker(110) divides the colour's value by 1.1, so each 0x3a (58) channel of the surface
  // becomes about 53.
  colors.setColor(QPalette::AlternateBase, surface.darker(110));
  colors.setColor(QPalette::Text, text);
  colors.setColor(QPalette::Button, QColor(0x4a, 0x4a, 0x4d));
  colors.setColor(QPalette::ButtonText, text);
  colors.setColor(QPalette::BrightText, amber);
  colors.setColor(QPalette::Highlight, amber);
  colors.setColor(QPalette::HighlightedText, QColor(0x1a, 0x1a, 0x1a));
  colors.setColor(QPalette::ToolTipBase, QColor(0x2b, 0x2b, 0x2d));
  colors.setColor(QPalette::ToolTipText, text);
  colors.setColor(QPalette::Link, QColor(0x8c, 0xc4, 0xff));
  colors.setColor(QPalette::Light, QColor(0x6a, 0x6a, 0x6e));
  colors.setColor(QPalette::Midlight, QColor(0x55, 0x55, 0x58));
  colors.setColor(QPalette::Mid, QColor(0x5a, 0x5a, 0x5e));
  colors.setColor(QPalette::Dark, QColor(0x1e, 0x1e, 0x20));
  colors.setColor(QPalette::Shadow, QColor(0x0c, 0x0c, 0x0d));
  colors.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9a, 0x9a));
  // The calls above set a role in every colour group, so this override of only the Disabled group
  // must come after them or they would overwrite its greys.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    colors.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
  return colors;
}

// Widgets the palette alone leaves too flat: the rounded, glossy frames of the scheme.
constexpr char kStyleSheet[] = R"(
QPushButton {
  color: #f2f2f2; border: 1px solid #111; border-radius: 3px; padding: 2px 8px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6a6a6e, stop:0.48 #46464a,
                              stop:0.52 #2e2e31, stop:1 #3c3c40);
}
QPushButton:hover {
  color: #1a1a1a;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff2c0, stop:0.48 #ffd768,
                              stop:0.52 #ffbe3c, stop:1 #ffe08a);
}
QPushButton:pressed { background: #f0a020; color: #1a1a1a; }
QPushButton:focus { border-color: #f7b53c; }
QPushButton:disabled { color: #6e6e6e; background: #333336; border-color: #29292b; }
QPushButton#link { border: none; background: transparent; color: #8cc4ff;
                   text-decoration: underline; text-align: left; padding: 0; }
QPushButton#link:hover { color: #ffd768; }
QGroupBox { border: 1px solid #5e5e62; border-radius: 4px; margin-top: 7px; color: #f2f2f2; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }
QLineEdit, QComboBox, QDateTimeEdit, QTreeView {
  border: 1px solid #5e5e62; border-radius: 2px; background: #232325;
  selection-background-color: #f7b53c; selection-color: #1a1a1a;
}
QLineEdit:focus, QComboBox:focus, QDateTimeEdit:focus, QTreeView:focus { border-color: #f7b53c; }
QLineEdit:disabled, QComboBox:disabled, QDateTimeEdit:disabled {
  background: #343437; border-color: #48484b; color: #808080;
}
QProgressBar { border: 1px solid #5e5e62; border-radius: 2px; background: #232325; }
QProgressBar::chunk {
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffe08a, stop:1 #f0a020);
}
QHeaderView::section {
  color: #f2f2f2; border: none; border-right: 1px solid #2a2a2c; padding: 2px 4px;
  background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a5a5e, stop:1 #38383b);
}
QToolTip { color: #f2f2f2; background: #2b2b2d; border: 1px solid #f7b53c; }
QMenu { background: #2e2e31; color: #f2f2f2; border: 1px solid #111; }
QMenu::item { padding: 4px 24px 4px 20px; }
QMenu::item:selected { background: #f7b53c; color: #1a1a1a; }
)";

// Fusion with the mask the wizard's password fields have always shown: '*', not a bullet.
class WizardStyle : public QProxyStyle {
 public:
  // The proxy takes ownership of the Fusion style it wraps, and every hint or primitive not
  // handled below is passed on to it.
  WizardStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    // Returning the character code makes password line edits mask each typed character with an
    // asterisk.
    if (hint == SH_LineEdit_PasswordCharacter) return '*';
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    // The focus frame is replaced outright, so Fusion never draws its own; the other extras are
    // drawn over Fusion's output, which is why the base call comes first.
    if (element == PE_FrameFocusRect) {
      DrawFocusFrame(option, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // Covers both stand-alone check boxes and the check boxes item views draw, such as a
    // TreeView's.
    if (element == PE_IndicatorCheckBox || element == PE_IndicatorItemViewItemCheck)
      OutlineCheckBox(option, painter);
    // Only a chosen radio gets the dot; an empty one stays as Fusion drew it.
    if (element == PE_IndicatorRadioButton && (option->state & State_On))
      DrawRadioDot(option, painter);
  }

 private:
  // Fusion's focus frame is a faint line on the dark surface: an amber one can be seen.
  static void DrawFocusFrame(const QStyleOption* option, QPainter* painter) {
    // Saving and restoring keeps this pen and brush from leaking into later drawing by Fusion.
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // Shrinking by half a pixel puts the 1-pixel pen on pixel centres, so the dotted line stays
    // sharp and inside the rect.
    painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
    painter->restore();
  }

  // An empty check box drawn by Fusion is dark on dark: it gets a light edge.
  static void OutlineCheckBox(const QStyleOption* option, QPainter* painter) {
    painter->save();
    // A disabled box is outlined in the palette's Mid instead of the light grey.
    painter->setPen(option->state & State_Enabled ? QColor(0xb4, 0xb4, 0xb8)
                                                  : option->palette.color(QPalette::Mid));
    painter->setBrush(Qt::NoBrush);
    // The right and bottom edges move in by 1.5, so the outline lands one pixel inside the rect's
    // last column and row.
    painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5));
    painter->restore();
  }

  // Fusion's dot of a chosen radio is a dim grey on the dark fields, hard to
  // tell from an empty one: it gets the scheme's amber.
  static void DrawRadioDot(const QStyleOption* option, QPainter* painter) {
    const QRectF circle = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
    // A quarter of the width as radius makes the dot half as wide as the circle: a 14-pixel rect
    // gives a 13-pixel circle and a 6.5-pixel dot.
    const qreal radius = circle.width() / 4.0;
    painter->save();
    // Antialiasing smooths the small dot's edge; the restore below turns it off again for Fusion.
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(option->state & State_Enabled ? option->palette.color(QPalette::Highlight)
                                                    : option->palette.color(QPalette::Mid));
    painter->drawEllipse(circle.center(), radius, radius);
    painter->restore();
  }
};

}  // namespace

void ApplyVisualStyle(QApplication& application) {
  // setStyle takes ownership of the new style and also resets the application palette, so the
  // palette has to be set after it.
  application.setStyle(new WizardStyle);
  application.setPalette(DarkPalette());
  // The style sheet goes last and overrides the palette for the widgets it names; fromLatin1 is
  // enough because the sheet holds only ASCII.
  application.setStyleSheet(QString::fromLatin1(kStyleSheet));
}

}  // namespace platform
