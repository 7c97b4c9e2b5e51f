/*
 * Paints a QLabel itself through an event filter that Attach installs. OnPaint draws the style's
 * frame, then a solid or gradient background unless the label is transparent, then the text with
 * the label's colour, font, rotation or 3-D offset. Each setter stores its value and asks for a
 * repaint, so every paint rebuilds the look from the fields. Flashing runs a QObject timer that
 * flips m_bFlashOn every 500 ms. A left press is sent synchronously to the control's parent as
 * WM_LINK_LABEL_CLICKED, where a listener added by OnLinkLabelClicked calls the dialog's handler.
 */
#include "ui/controls/label.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimerEvent>

namespace {

constexpr int kFlashPeriodMs = 500;
constexpr int kGradientBands = 100;

// The dialog side of WM_LINK_LABEL_CLICKED: a filter on the dialog window.
class LinkLabelClickListener : public QObject {
 public:
  LinkLabelClickListener(QWidget* dialog_window, std::function<void()> handler)
      : QObject(dialog_window), handler_(std::move(handler)) {
    dialog_window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every other event goes on to the window as usual.
    if (event->type() != WM_LINK_LABEL_CLICKED) return QObject::eventFilter(watched, event);
    handler_();
    return true;
  }

 private:
  std::function<void()> handler_;
};

QColor SystemColor(QPalette::ColorRole role) { return QGuiApplication::palette().color(role); }

}  // namespace

void OnLinkLabelClicked(QWidget* dialog_window, std::function<void()> handler) {
  // The window owns the listener through its QObject parent, so no pointer is kept.
  new LinkLabelClickListener(dialog_window, std::move(handler));
}

CLabel::CLabel()
    : m_clrText(SystemColor(QPalette::WindowText)), m_hFaceBrush(SystemColor(QPalette::Window)) {}

CLabel::~CLabel() {
  if (m_control) m_control->removeEventFilter(this);
}

// `control` must not be null. Taking its font resets escapement and orientation to 0.
void CLabel::Attach(QLabel* control) {
  StopFlashTimer();
  if (m_control) m_control->removeEventFilter(this);
  m_control = control;
  m_control->installEventFilter(this);
  m_logFont = LabelLogFont{m_control->font()};
  ReconstructFont();
  m_control->setAttribute(Qt::WA_OpaquePaintEvent, !m_bTransparent);
}

CLabel& CLabel::SetBkColor(QColor color, QColor end_color, int fill_mode) {
  m_clrFill = color;
  m_clrFillEnd = end_color;
  m_nFillMode = fill_mode;
  m_hFillBrush.reset();
  // Mode 0 is a solid brush. Any other mode leaves no fill brush, and PaintBackground draws a
  // gradient from `color` to `end_color`.
  if (m_nFillMode == 0) m_hFillBrush = QBrush(color);
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetTextColor(QColor color) {
  m_clrText = color;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetText(const QString& text) {
  if (!m_control) return *this;
  m_control->setText(text);
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFontBold(bool bold) {
  m_logFont.font.setWeight(bold ? QFont::Bold : QFont::Normal);
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFontName(const QString& face_name) {
  m_logFont.font.setFamilies({face_name});
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFontUnderline(bool underline) {
  m_logFont.font.setUnderline(underline);
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFontItalic(bool italic) {
  m_logFont.font.setItalic(italic);
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFontSize(int points) {
  m_logFont.font.setPointSize(points);
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetSunken(bool sunken) {
  m_bSunken = sunken;
  UpdateFrame();
  return *this;
}

CLabel& CLabel::SetBorder(bool border) {
  m_bBorder = border;
  UpdateFrame();
  return *this;
}

CLabel& CLabel::SetTransparent(bool transparent) {
  m_bTransparent = transparent;
  // Without the opaque flag Qt paints the dialog under the control first, as under a
  // transparent window.
  if (m_control) m_control->setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
  RedrawLabel();
  return *this;
}

CLabel& CLabel::FlashText(bool flash) {
  StopFlashTimer();
  // Kind 1 flashes the text and kind 2 the background. Turning the text flash off sets kind 0, so
  // the text is drawn in m_clrText again.
  if (flash)
    StartFlashTimer(1);
  else
    m_nFlashKind = 0;
  return *this;
}

CLabel& CLabel::FlashBackground(bool flash) {
  StopFlashTimer();
  if (flash) StartFlashTimer(2);
  return *this;
}

CLabel& CLabel::SetLink(bool link, bool /*unused*/) {
  // Kind 1 here, 2 for a mail link. Both switch mouse presses on through SetNotify.
  m_nLinkKind = link ? 1 : 0;
  SetNotify(m_nLinkKind != 0);
  return *this;
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor) {
  m_hLinkCursor = cursor;
  if (m_control) m_control->setCursor(cursor);
  return *this;
}

CLabel& CLabel::SetFont3D(bool on, int kind) {
  m_bText3D = on;
  m_n3DKind = kind;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetRotationAngle(int degrees, bool rotate) {
  // Degrees become tenths: 45 gives 450, and PaintText rotates by -45.
  m_logFont.escapement = degrees * 10;
  m_logFont.orientation = degrees * 10;
  m_bRotated = rotate;
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetText3DHiliteColor(QColor color) {
  m_clrHighlight3D = color;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetFont(const LabelLogFont& log_font) {
  m_logFont = log_font;
  ReconstructFont();
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetMailLink(bool link, bool /*unused*/) {
  m_nLinkKind = link ? 2 : 0;
  SetNotify(m_nLinkKind != 0);
  return *this;
}

CLabel& CLabel::SetLinkTarget(const QString& target) {
  m_strLinkTarget = target;
  return *this;
}

QString CLabel::text() const { return m_control ? m_control->text() : QString(); }

void CLabel::DrawGradientFill(QPainter& painter, const QRect& rect, QColor start, QColor end,
                              int bands) {
  // At most one band per pixel. Width 250 and start red 0, end red 255: the step is 65280/100 =
  // 652. 99 bands of 2 pixels cover 198, and the last band takes the other 52 with red
  // (99*652)/256 = 252.
  bands = std::min(bands, rect.width());
  // Keeps the divisions defined for a width of 0 (no band is drawn) or 1.
  const int divisor = bands > 1 ? bands : 1;
  // 8.8 fixed point per channel; integer division truncates toward zero.
  int red = start.red() * 256, green = start.green() * 256, blue = start.blue() * 256;
  const int red_step = (end.red() - start.red()) * 256 / divisor;
  const int green_step = (end.green() - start.green()) * 256 / divisor;
  const int blue_step = (end.blue() - start.blue()) * 256 / divisor;
  const int band_width = rect.width() / divisor;
  const int right_end = rect.left() + rect.width();
  int left = rect.left();
  for (int band = 0; band < bands; ++band) {
    // The last band runs to the right edge, taking what the integer band width leaves over.
    const int right = band == bands - 1 ? right_end : left + band_width;
    painter.fillRect(QRect(left, rect.top(), right - left, rect.height()),
                     QColor(red / 256, green / 256, blue / 256));
    left = right;
    red += red_step;
    green += green_step;
    blue += blue_step;
  }
}

bool CLabel::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_control) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::Paint:
      OnPaint();
      // Consumed, so QLabel's own painting does not draw over this one.
      return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      // Other buttons reach the control unhandled.
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      // Qt hands a double click's second press over as the double click alone; reporting it
      // too would open the link twice.
      if (event->type() == QEvent::MouseButtonPress) OnLButtonDown();
      // A static control does nothing more with a press; it must not reach the dialog, which
      // would take it for the start of a drag.
      event->accept();
      return true;
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
      OnSysColorChange();
      // Returns false, so the control sees the palette change as well.
      return false;
    default:
      return false;
  }
}

void CLabel::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_nTimerId) {
    QObject::timerEvent(event);
    return;
  }
  // PaintText reads this phase on the next repaint.
  m_bFlashOn = !m_bFlashOn;
  RedrawLabel();
}

void CLabel::OnPaint() {
  // Valid because OnPaint runs only from the control's Paint event.
  QPainter painter(m_control);
  PaintFrame(painter);
  // The contents rectangle excludes the frame, so the background does not paint over it.
  const QRect rect = m_control->contentsRect();
  if (!m_bTransparent) PaintBackground(painter, rect);
  PaintText(painter, rect);
}

void CLabel::OnLButtonDown() {
  // A control with no parent reports the press nowhere.
  if (QWidget* dialog = m_control->parentWidget()) {
    QEvent clicked(WM_LINK_LABEL_CLICKED);
    QCoreApplication::sendEvent(dialog, &clicked);
  }
}

void CLabel::OnSysColorChange() {
  m_hFaceBrush = QBrush(SystemColor(QPalette::Window));
  RedrawLabel();
}

void CLabel::PaintFrame(QPainter& painter) {
  // Draws through the style what QFrame would draw, since the filter stops QLabel's own paint.
  if (m_control->frameShape() == QFrame::NoFrame) return;
  QStyleOptionFrame option;
  option.initFrom(m_control);
  option.rect = m_control->frameRect();
  option.frameShape = m_control->frameShape();
  option.lineWidth = m_control->lineWidth();
  option.midLineWidth = m_control->midLineWidth();
  if (m_control->frameShadow() == QFrame::Sunken) option.state |= QStyle::State_Sunken;
  if (m_control->frameShadow() == QFrame::Raised) option.state |= QStyle::State_Raised;
  m_control->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, m_control);
}

void CLabel::PaintBackground(QPainter& painter, const QRect& rect) {
  if (m_nFillMode == 0)
    painter.fillRect(rect, m_hFillBrush.value_or(m_hFaceBrush));
  else
    DrawGradientFill(painter, rect, m_clrFill, m_clrFillEnd, kGradientBands);
}

void CLabel::PaintText(QPainter& painter, const QRect& rect) {
  const QString text = m_control->text();
  // In the hidden phase of a text flash the text takes the background brush's colour.
  const QColor flash_color = m_hFillBrush ? m_hFillBrush->color() : QColor(0, 0, 0);
  const bool hidden_phase = m_nFlashKind == 1 && !m_bFlashOn;
  painter.setPen(hidden_phase ? flash_color : m_clrText);
  painter.setFont(m_font);

  if (m_bRotated) {
    painter.save();
    // Rotated text is drawn from the centre and skips the alignment flags and the 3-D pass.
    painter.translate(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
    // Escapement turns counter-clockwise; Qt's rotation turns clockwise on a y-down surface.
    painter.rotate(-m_logFont.escapement / 10.0);
    painter.drawText(QPoint(0, 0), text);
    painter.restore();
    return;
  }
  const int flags = TextFlags(text);
  painter.drawText(rect, flags, text);
  if (m_bText3D) {
    painter.setPen(m_clrHighlight3D);
    // Kind 0 draws the highlight one pixel up and left, any other kind one pixel down and right,
    // over the main text.
    const int offset = m_n3DKind == 0 ? -1 : 1;
    painter.drawText(rect.translated(offset, offset), flags, text);
  }
}

// The control's alignment stands for its static style: centred or right-aligned text wraps at
// words; vertical centring (a centred image's style) gives one centred line unless the text
// holds a CR LF.
int CLabel::TextFlags(const QString& text) const {
  const Qt::Alignment alignment = m_control->alignment();
  if (alignment & Qt::AlignVCenter) {
    // For example, "One\r\nTwo" in a vertically centred control is laid out as lines from the top,
    // centred across.
    if (text.contains(QStringLiteral("\r\n"))) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
  }
  int flags = Qt::AlignTop | Qt::TextWordWrap;
  if (alignment & Qt::AlignHCenter)
    flags |= Qt::AlignHCenter;
  else if (alignment & Qt::AlignRight)
    flags |= Qt::AlignRight;
  else
    flags |= Qt::AlignLeft;
  // Tabs are expanded only on the wrapping path.
  if (text.contains(QLatin1Char('\t'))) flags |= Qt::TextExpandTabs;
  return flags;
}

void CLabel::RedrawLabel() {
  if (m_control) m_control->update();
}

// Copies only the QFont; rotation is applied at paint time from escapement.
void CLabel::ReconstructFont() { m_font = m_logFont.font; }

void CLabel::SetNotify(bool notify) {
  // Without the notify style a static control lets presses fall through to the dialog.
  if (m_control) m_control->setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void CLabel::UpdateFrame() {
  if (!m_control) return;
  // Sunken takes precedence over a border.
  if (m_bSunken)
    m_control->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (m_bBorder)
    m_control->setFrameStyle(QFrame::Box | QFrame::Plain);
  else
    m_control->setFrameStyle(QFrame::NoFrame);
  m_control->setLineWidth(1);
}

void CLabel::StopFlashTimer() {
  // 0 marks no running timer, so killTimer is not called.
  if (m_nTimerId == 0) return;
  killTimer(m_nTimerId);
  m_nTimerId = 0;
}

void CLabel::StartFlashTimer(int kind) {
  // Each flash starts in the off phase, so a text flash hides the text until the first tick.
  m_bFlashOn = false;
  m_nTimerId = startTimer(kFlashPeriodMs);
  m_nFlashKind = kind;
}
