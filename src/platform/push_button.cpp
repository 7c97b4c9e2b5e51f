#include "platform/push_button.h"

#include <QIcon>
#include <QPainter>
#include <QStyleOptionButton>

namespace platform {

PushButton::PushButton(int id, QWidget* parent) : ControlBase(id, parent) {
  setAutoDefault(false);
  setDefault(false);
}

void PushButton::SetImages(const QPixmap& normal, const QPixmap& hot) {
  OnUiThread([&] {
    normal_ = normal;
    hot_ = hot.isNull() ? normal : hot;
    setAttribute(Qt::WA_Hover);
    update();
  });
}

bool PushButton::HasImages() const {
  return OnUiThread([&] { return !normal_.isNull(); });
}

void PushButton::paintEvent(QPaintEvent* event) {
  if (normal_.isNull()) {
    QPushButton::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const bool hot = isEnabled() && (underMouse() || isDown());
  QRect area = rect();
  if (isDown()) area.translate(1, 1);
  if (isEnabled()) {
    painter.drawPixmap(area, hot ? hot_ : normal_);
  } else {
    // Greyed and faded, text and icon alike, as the desktop shows a button that cannot act.
    painter.setOpacity(0.55);
    painter.drawPixmap(area, QIcon(normal_).pixmap(normal_.size(), QIcon::Disabled));
  }
  if (!text().isEmpty()) {
    // Dark text on the amber hot image, light text on the charcoal one.
    painter.setPen(hot ? palette().color(QPalette::HighlightedText)
                       : palette().color(QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter, text());
  }
  if (hasFocus()) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = rect().adjusted(3, 3, -3, -3);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
  }
}

}  // namespace platform
