/*
 * Decides whether the caller is on the application object's thread, and runs a call there while
 * the calling thread blocks until it finishes.
 */
#include "platform/ui_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace platform {

bool IsUiThread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app == nullptr || QThread::currentThread() == app->thread();
}

namespace detail {

void RunBlockingOnUiThread(const std::function<void()>& call) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), call, Qt::BlockingQueuedConnection);
}

}  // namespace detail
}  // namespace platform
