/*
 * Picks a reference window through a chain of fallbacks, centres the window's frame over it, or
 * over the screen's free area when none is found, then clamps the position into that screen's
 * available geometry.
 */
#include "platform/window_placement.h"

#include <algorithm>

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

// The page the user sees: the wizard shows one at a time.
const QWidget* ShownPage() {
  for (const QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == QLatin1String("page")) return top;
  return nullptr;
}

}  // namespace

void CentreOver(QWidget& window, const QWidget* owner) {
  if (owner != nullptr) owner = owner->window();
  if (owner == nullptr || !owner->isVisible() || owner == &window)
    owner = QApplication::activeWindow();
  if (owner == nullptr || owner == &window) owner = ShownPage();
  QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect free_area = screen->availableGeometry();
  // expandedTo keeps the larger of frame and client size, so a window not yet shown still gets a
  // usable size.
  QRect placed(QPoint(), window.frameGeometry().size().expandedTo(window.size()));
  placed.moveCenter(owner != nullptr ? owner->frameGeometry().center() : free_area.center());
  // The max keeps clamp's bounds ordered: a 2000-wide window in a 0..1919 area gets max(0, -81) =
  // 0 as its upper bound and is pinned to the left edge.
  placed.moveLeft(std::clamp(placed.left(), free_area.left(),
                             std::max(free_area.left(), free_area.right() - placed.width())));
  placed.moveTop(std::clamp(placed.top(), free_area.top(),
                            std::max(free_area.top(), free_area.bottom() - placed.height())));
  window.move(placed.topLeft());
}

}  // namespace platform
