#pragma once

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QLabel;
class QPainter;
class QRect;
QT_END_NAMESPACE

// Sent (not posted) to the dialog window under a label when the label is pressed, so the
// dialog's handler has run by the time the press returns.
inline constexpr QEvent::Type WM_LINK_LABEL_CLICKED = static_cast<QEvent::Type>(QEvent::User + 151);

// Calls `handler` each time a label on `dialog_window` reports a press; lives as long as the
// window. The dialogs' entry for WM_LINK_LABEL_CLICKED.
void OnLinkLabelClicked(QWidget* dialog_window, std::function<void()> handler);

// A font description with the rotation a QFont cannot carry: escapement and orientation are in
// tenths of a degree, counter-clockwise.
struct LabelLogFont {
  QFont font;
  int escapement = 0;
  int orientation = 0;
};

// A static text of a dialog that paints itself: colours, font attributes, a solid or gradient
// background, 3-D and rotated text, flashing, and a press reported to the dialog. It attaches
// to the template's static control and takes over its painting and mouse presses; the text
// stays the control's. User-interface thread only.
class CLabel : public QObject {
  Q_OBJECT

 public:
  CLabel();
  ~CLabel() override;

  // Takes over `control`, taking its font. A label attaches to the control of each new window
  // of its dialog; it lets go when that control is destroyed.
  void Attach(QLabel* control);

  // Every setter returns the label, so calls chain. All but SetText require an attached control.
  CLabel& SetBkColor(QColor color, QColor end_color, int fill_mode);
  CLabel& SetTextColor(QColor color);
  CLabel& SetText(const QString& text);
  CLabel& SetFontBold(bool bold);
  CLabel& SetFontName(const QString& face_name);
  CLabel& SetFontUnderline(bool underline);
  CLabel& SetFontItalic(bool italic);
  CLabel& SetFontSize(int points);
  CLabel& SetSunken(bool sunken);
  CLabel& SetBorder(bool border);
  CLabel& SetTransparent(bool transparent);
  CLabel& FlashText(bool flash);
  CLabel& FlashBackground(bool flash);
  CLabel& SetLink(bool link, bool unused);
  CLabel& SetLinkCursor(const QCursor& cursor);
  CLabel& SetFont3D(bool on, int kind);
  CLabel& SetRotationAngle(int degrees, bool rotate);
  CLabel& SetText3DHiliteColor(QColor color);
  CLabel& SetFont(const LabelLogFont& log_font);
  CLabel& SetMailLink(bool link, bool unused);
  CLabel& SetLinkTarget(const QString& target);

  // The control's text ("" when none is attached).
  QString text() const;
  const LabelLogFont& log_font() const { return m_logFont; }

  // Fills `rect` with `bands` vertical bands from `start` towards `end`, in 8.8 fixed point; the
  // last band is one step short of `end` and takes whatever width is left.
  static void DrawGradientFill(QPainter& painter, const QRect& rect, QColor start, QColor end,
                               int bands);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void OnPaint();
  void OnLButtonDown();
  void OnSysColorChange();
  void RedrawLabel();
  void ReconstructFont();
  void SetNotify(bool notify);
  void UpdateFrame();
  void StopFlashTimer();
  void StartFlashTimer(int kind);
  int TextFlags(const QString& text) const;
  void PaintFrame(QPainter& painter);
  void PaintBackground(QPainter& painter, const QRect& rect);
  void PaintText(QPainter& painter, const QRect& rect);

  QPointer<QLabel> m_control;
  QColor m_clrText;
  QColor m_clrHighlight3D{255, 255, 255};
  QBrush m_hFaceBrush;
  std::optional<QBrush> m_hFillBrush;
  int m_nFillMode = 0;
  QColor m_clrFill{0, 0, 0};
  QColor m_clrFillEnd{0, 0, 0};
  LabelLogFont m_logFont;
  QFont m_font;
  bool m_bTransparent = false;
  bool m_bText3D = false;
  int m_n3DKind = 0;
  bool m_bRotated = false;
  int m_nFlashKind = 0;
  bool m_bFlashOn = false;
  int m_nTimerId = 0;  // 0 while the flash timer is not running
  int m_nLinkKind = 0;
  std::optional<QCursor> m_hLinkCursor;
  QString m_strLinkTarget;
  bool m_bSunken = false;
  bool m_bBorder = false;
};
