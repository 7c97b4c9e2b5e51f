#pragma once

#include <optional>
#include <vector>

#include <QColor>
#include <QPixmap>
#include <QSize>

namespace platform {

// The image resource with this number: ":/images/<number>.svg" (or .png) of the program's
// resources. An SVG is drawn at `size` when one is given, else at its own size. A null
// pixmap when there is none.
QPixmap ResourceImage(int number, QSize size = {});

// Cuts a horizontal strip into images of `size`; pixels of `mask` colour become transparent.
std::vector<QPixmap> CutImageStrip(const QPixmap& strip, QSize size,
                                   std::optional<QColor> mask = std::nullopt);

}  // namespace platform
