#include "platform/window_placement.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

void CentreOver(QWidget& window, const QWidget* owner) {
  if (owner != nullptr) owner = owner->window();
  if (owner == nullptr || !owner->isVisible() || owner == &window)
    owner = QApplication::activeWindow();
  if (owner == &window) owner = nullptr;
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect free_area = screen->availableGeometry();
  QRect placed(QPoint(), window.frameGeometry().size().expandedTo(window.size()));
  placed.moveCenter(owner != nullptr ? owner->frameGeometry().center() : free_area.center());
  placed.moveLeft(std::clamp(placed.left(), free_area.left(),
                             std::max(free_area.left(), free_area.right() - placed.width())));
  placed.moveTop(std::clamp(placed.top(), free_area.top(),
                            std::max(free_area.top(), free_area.bottom() - placed.height())));
  window.move(placed.topLeft());
}

}  // namespace platform
