#pragma once

// Drives widgets as a person would, through the window system's input path (so presses land
// on whatever control is under the point). Header-only: every UI test program may use it.

#include <functional>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "platform/menu_button.h"

namespace ui_driver {

// Point `at` of `widget`, in its top-level window's coordinates.
inline QPoint InWindow(QWidget* widget, QPoint at) { return widget->mapTo(widget->window(), at); }

inline void Click(QWidget* widget) {
  QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    InWindow(widget, widget->rect().center()));
}

// Types `text` key by key with the keyboard focus on `widget`.
inline void TypeText(QWidget* widget, const QString& text) {
  widget->setFocus();
  QTest::keyClicks(widget, text);
}

// Presses a key with the keyboard focus on `widget`.
inline void PressKey(QWidget* widget, Qt::Key key) {
  widget->setFocus();
  QTest::keyClick(widget, key);
}

// Presses the left button at `at` of the window, moves by `delta`, releases.
// The mouse moves on the screen, so each point is fixed in screen coordinates while the
// window follows it.
inline void Drag(QWidget* window, QPoint at, QPoint delta) {
  QWindow* handle = window->windowHandle();
  const QPoint start = handle->mapToGlobal(at);
  QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, at);
  for (const QPoint& step : {start + delta / 2, start + delta})
    QTest::mouseMove(handle, handle->mapFromGlobal(step));
  QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, handle->mapFromGlobal(start + delta));
}

// Clicks the menu button and, once its menu has dropped, the item with `text` (an empty
// text dismisses the menu instead).
inline void ChooseMenuItem(platform::MenuButton& button, const QString& text) {
  // Polls until the menu shows; the poll holds itself weakly so it ends with this call.
  auto pick = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weak_pick = pick;
  *pick = [&button, text, weak_pick] {
    QMenu* menu = button.dropped_menu();
    if (menu == nullptr || !menu->isVisible()) {
      if (auto again = weak_pick.lock()) QTimer::singleShot(10, *again);
      return;
    }
    for (QAction* action : menu->actions()) {
      if (!text.isEmpty() && action->text() == text) {
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
        return;
      }
    }
    menu->close();
  };
  QTimer::singleShot(0, *pick);
  Click(&button);
}

// Lets queued work (deferred deletes, posted calls) run.
inline void ProcessEvents() {
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace ui_driver
