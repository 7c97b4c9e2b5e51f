/*
 * Sets up a QLabel from template style bits. kNotify makes it take presses and emit clicked() on a
 * left press. kWordEllipsis switches it to one unwrapped line painted with a trailing ellipsis.
 * kCenter centres the text, and the text is always plain.
 */
#include "platform/static_text.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "platform/dialog_template.h"

namespace platform {

StaticText::StaticText(int id, unsigned style, QWidget* parent)
    : ControlBase(id, parent),
      notify_((style & style::kNotify) != 0),
      elide_((style & style::kWordEllipsis) != 0) {
  setAttribute(Qt::WA_TransparentForMouseEvents, !notify_);
  setWordWrap(!elide_);
  setAlignment(((style & style::kCenter) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  setTextFormat(Qt::PlainText);
}

void StaticText::SetTextColor(const QColor& color) {
  OnUiThread([&] {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
  });
}

void StaticText::SetLinkCursor(bool on) {
  OnUiThread([&] {
    if (on)
      setCursor(Qt::PointingHandCursor);
    else
      unsetCursor();
  });
}

void StaticText::paintEvent(QPaintEvent* event) {
  if (!elide_) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  // Cut to the contents width with an ellipsis at the right, then drawn with the label's own
  // alignment, palette and enabled state.
  const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
  style()->drawItemText(&painter, contentsRect(), alignment(), palette(), isEnabled(), shown,
                        foregroundRole());
}

void StaticText::mousePressEvent(QMouseEvent* event) {
  // Fires on the press, not on the release; other buttons go on to QLabel.
  if (notify_ && event->button() == Qt::LeftButton) {
    emit clicked();
    event->accept();
    return;
  }
  QLabel::mousePressEvent(event);
}

}  // namespace platform
