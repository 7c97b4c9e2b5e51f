/*
 * Sets and restores the override cursor through OnUiThread, so a WaitCursor works from any thread;
 * override cursors stack, so instances nest, and the check sees only the top one.
 */
#include "platform/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/ui_thread.h"

namespace platform {

WaitCursor::WaitCursor() {
  OnUiThread([] { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); });
}

WaitCursor::~WaitCursor() {
  OnUiThread([] { QGuiApplication::restoreOverrideCursor(); });
}

bool IsWaitCursorShown() {
  return OnUiThread([] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr && cursor->shape() == Qt::WaitCursor;
  });
}

}  // namespace platform
