#include "ui/controls/label.h"

#include <algorithm>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

namespace {

constexpr int kFlashPeriodMs = 500;
constexpr int kGradientBands = 100;

}  // namespace

CLabel::CLabel(QWidget* parent, StaticTextStyle style)
    : QFrame(parent),
      m_style(style),
      m_clrText(palette().color(QPalette::WindowText)),
      m_hFaceBrush(palette().brush(QPalette::Window)) {
  m_logFont.font = font();
  ReconstructFont();
  setAttribute(Qt::WA_OpaquePaintEvent);
  SetNotify(false);
}

CLabel& CLabel::SetBkColor(QColor color, QColor end_color, int fill_mode) {
  m_clrFill = color;
  m_clrFillEnd = end_color;
  m_nFillMode = fill_mode;
  m_hFillBrush.reset();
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
  m_strText = text;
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
  // Without the opaque flag Qt paints the parent under the label first, as a transparent
  // window's parent would be.
  setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
  RedrawLabel();
  return *this;
}

CLabel& CLabel::FlashText(bool flash) {
  StopFlashTimer();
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
  m_nLinkKind = link ? 1 : 0;
  SetNotify(m_nLinkKind != 0);
  return *this;
}

CLabel& CLabel::SetLinkCursor(const QCursor& cursor) {
  m_hLinkCursor = cursor;
  setCursor(cursor);
  return *this;
}

CLabel& CLabel::SetFont3D(bool on, int kind) {
  m_bText3D = on;
  m_n3DKind = kind;
  RedrawLabel();
  return *this;
}

CLabel& CLabel::SetRotationAngle(int degrees, bool rotate) {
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

void CLabel::DrawGradientFill(QPainter& painter, const QRect& rect, QColor start, QColor end,
                              int bands) {
  bands = std::min(bands, rect.width());
  const int divisor = bands > 1 ? bands : 1;
  // 8.8 fixed point per channel, truncating toward zero like the integer division it mirrors.
  int red = start.red() * 256, green = start.green() * 256, blue = start.blue() * 256;
  const int red_step = (end.red() - start.red()) * 256 / divisor;
  const int green_step = (end.green() - start.green()) * 256 / divisor;
  const int blue_step = (end.blue() - start.blue()) * 256 / divisor;
  const int band_width = rect.width() / divisor;
  int left = rect.left();
  const int right_end = rect.left() + rect.width();
  for (int band = 0; band < bands; ++band) {
    const int right = band == bands - 1 ? right_end : left + band_width;
    painter.fillRect(QRect(left, rect.top(), right - left, rect.height()),
                     QColor(red / 256, green / 256, blue / 256));
    left = right;
    red += red_step;
    green += green_step;
    blue += blue_step;
  }
}

void CLabel::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect rect = contentsRect();
  if (!m_bTransparent) PaintBackground(painter, rect);
  PaintText(painter, rect);
}

void CLabel::PaintBackground(QPainter& painter, const QRect& rect) {
  if (m_nFillMode == 0)
    painter.fillRect(rect, m_hFillBrush.value_or(m_hFaceBrush));
  else
    DrawGradientFill(painter, rect, m_clrFill, m_clrFillEnd, kGradientBands);
}

void CLabel::PaintText(QPainter& painter, const QRect& rect) {
  // In the hidden phase of a text flash the text takes the background's colour.
  const QColor flash_color = m_hFillBrush ? m_hFillBrush->color() : QColor(0, 0, 0);
  const bool hidden_phase = m_nFlashKind == 1 && !m_bFlashOn;
  painter.setPen(hidden_phase ? flash_color : m_clrText);
  painter.setFont(m_font);

  if (m_bRotated) {
    painter.save();
    painter.translate(rect.left() + rect.width() / 2, rect.top() + rect.height() / 2);
    // Escapement turns counter-clockwise; Qt's rotation turns clockwise on a y-down surface.
    painter.rotate(-m_logFont.escapement / 10.0);
    painter.drawText(QPoint(0, 0), m_strText);
    painter.restore();
    return;
  }
  const int flags = TextFlags();
  painter.drawText(rect, flags, m_strText);
  if (m_bText3D) {
    painter.setPen(m_clrHighlight3D);
    const int offset = m_n3DKind == 0 ? -1 : 1;
    painter.drawText(rect.translated(offset, offset), flags, m_strText);
  }
}

int CLabel::TextFlags() const {
  if (m_style.center_image) {
    if (m_strText.contains(QStringLiteral("\r\n"))) return Qt::AlignHCenter | Qt::AlignTop;
    return Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine;
  }
  int flags = Qt::AlignTop;
  switch (m_style.align) {
    case StaticTextAlign::kCenter:
      flags |= Qt::AlignHCenter | Qt::TextWordWrap;
      break;
    case StaticTextAlign::kRight:
      flags |= Qt::AlignRight | Qt::TextWordWrap;
      break;
    case StaticTextAlign::kLeftNoWordWrap:
      flags |= Qt::AlignLeft;
      break;
    case StaticTextAlign::kLeft:
      flags |= Qt::AlignLeft | Qt::TextWordWrap;
      break;
  }
  if (m_strText.contains(QLatin1Char('\t'))) flags |= Qt::TextExpandTabs;
  return flags;
}

void CLabel::timerEvent(QTimerEvent* event) {
  if (event->timerId() != m_nTimerId) {
    QFrame::timerEvent(event);
    return;
  }
  m_bFlashOn = !m_bFlashOn;
  RedrawLabel();
}

void CLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && parentWidget()) {
    QEvent clicked(WM_LINK_LABEL_CLICKED);
    QCoreApplication::sendEvent(parentWidget(), &clicked);
  }
  QFrame::mousePressEvent(event);
}

void CLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) {
    m_hFaceBrush = palette().brush(QPalette::Window);
    RedrawLabel();
  }
  QFrame::changeEvent(event);
}

void CLabel::RedrawLabel() { update(); }

void CLabel::ReconstructFont() { m_font = m_logFont.font; }

void CLabel::SetNotify(bool notify) {
  // A static control without the notify style lets mouse input fall through to the dialog
  // below it; only a link listens to the mouse.
  setAttribute(Qt::WA_TransparentForMouseEvents, !notify);
}

void CLabel::UpdateFrame() {
  if (m_bSunken)
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
  else if (m_bBorder)
    setFrameStyle(QFrame::Box | QFrame::Plain);
  else
    setFrameStyle(QFrame::NoFrame);
  setLineWidth(1);
}

void CLabel::StopFlashTimer() {
  if (m_nTimerId == 0) return;
  killTimer(m_nTimerId);
  m_nTimerId = 0;
}

void CLabel::StartFlashTimer(int kind) {
  m_bFlashOn = false;
  m_nTimerId = startTimer(kFlashPeriodMs);
  m_nFlashKind = kind;
}
