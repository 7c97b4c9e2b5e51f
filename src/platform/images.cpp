/*
 * Loads numbered images from the program's resources and cuts image strips into equal tiles.
 */
#include "platform/images.h"

#include <QBitmap>
#include <QFile>
#include <QImageReader>

namespace platform {

QPixmap ResourceImage(int number, QSize size) {
  // The SVG is tried first, so it wins when both exist; with neither file the result is a null
  // pixmap.
  for (const char* extension : {".svg", ".png"}) {
    const QString path = QStringLiteral(":/images/%1%2").arg(number).arg(QLatin1String(extension));
    if (!QFile::exists(path)) continue;
    QImageReader reader(path);
    if (size.isValid()) reader.setScaledSize(size);
    return QPixmap::fromImage(reader.read());
  }
  return {};
}

std::vector<QPixmap> CutImageStrip(const QPixmap& strip, QSize size, std::optional<QColor> mask) {
  std::vector<QPixmap> images;
  if (size.width() <= 0) return images;
  // Only whole tiles are cut: a 50-pixel strip in 16-pixel tiles gives three, at x 0, 16 and 32,
  // and the last 2 pixels are dropped.
  for (int x = 0; x + size.width() <= strip.width(); x += size.width()) {
    QPixmap image = strip.copy(QRect(QPoint(x, 0), size));
    if (mask) image.setMask(image.createMaskFromColor(*mask, Qt::MaskInColor));
    images.push_back(image);
  }
  return images;
}

}  // namespace platform
