/*
 * Holds a pixmap and paints it smoothly scaled over the whole control. SetImage and Image run on
 * the UI thread, so workers can call them.
 */
#include "platform/picture.h"

#include <QPainter>

namespace platform {

Picture::Picture(int id, QWidget* parent) : ControlBase(id, parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Picture::SetImage(const QPixmap& image) {
  OnUiThread([&] {
    image_ = image;
    update();
  });
}

QPixmap Picture::Image() const {
  return OnUiThread([&] { return image_; });
}

void Picture::paintEvent(QPaintEvent*) {
  if (image_.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(rect(), image_);
}

}  // namespace platform
