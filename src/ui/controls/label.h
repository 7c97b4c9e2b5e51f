#pragma once

#include <optional>

#include <QBrush>
#include <QColor>
#include <QCursor>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QString>

QT_BEGIN_NAMESPACE
class QPainter;
class QRect;
QT_END_NAMESPACE

// Sent (not posted) to a label's parent when the label is pressed, so the parent's handler has
// run by the time the press returns.
inline constexpr QEvent::Type WM_LINK_LABEL_CLICKED = static_cast<QEvent::Type>(QEvent::User + 151);

// How a static control lays out its text; a label takes it from its dialog template.
enum class StaticTextAlign { kLeft, kCenter, kRight, kLeftNoWordWrap };

struct StaticTextStyle {
  StaticTextAlign align = StaticTextAlign::kLeft;
  bool center_image = false;  // one centred line, unless the text holds a CR LF
};

// A font description with the rotation a QFont cannot carry: escapement and orientation are in
// tenths of a degree, counter-clockwise.
struct LabelLogFont {
  QFont font;
  int escapement = 0;
  int orientation = 0;
};

// A static text that paints itself: colours, font attributes, solid or gradient background, 3-D
// and rotated text, flashing, and a click reported to the parent. User-interface thread only.
class CLabel : public QFrame {
  Q_OBJECT

 public:
  explicit CLabel(QWidget* parent = nullptr, StaticTextStyle style = {});
  ~CLabel() override = default;

  // Every setter returns the label, so calls chain.
  CLabel& SetBkColor(QColor color, QColor end_color = {}, int fill_mode = 0);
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

  const QString& text() const { return m_strText; }
  const LabelLogFont& log_font() const { return m_logFont; }

  // Fills `rect` with `bands` vertical bands from `start` towards `end`, in 8.8 fixed point; the
  // last band is one step short of `end` and takes whatever width is left.
  static void DrawGradientFill(QPainter& painter, const QRect& rect, QColor start, QColor end,
                               int bands);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void RedrawLabel();
  void ReconstructFont();
  void SetNotify(bool notify);
  void UpdateFrame();
  void StopFlashTimer();
  void StartFlashTimer(int kind);
  int TextFlags() const;
  void PaintBackground(QPainter& painter, const QRect& rect);
  void PaintText(QPainter& painter, const QRect& rect);

  StaticTextStyle m_style;
  QString m_strText;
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
