/*
 * Runs bodies on std::threads wrapped by Guarded; WorkerThread keeps one body at a time and tracks
 * its end through an atomic flag.
 */
#include "platform/worker_thread.h"

#include <QCoreApplication>
#include <QEventLoop>

#include "platform/guarded.h"
#include "platform/ui_thread.h"

namespace platform {

std::thread StartWorkerThread(const Dialog* owner, std::function<void()> body) {
  return std::thread([owner, body = std::move(body)] { Guarded(owner, body); });
}

void WorkerThread::Start(const Dialog* owner, std::function<void()> body) {
  Wait();
  done_ = false;
  thread_ = StartWorkerThread(owner, [this, body = std::move(body)] {
    struct MarkDone {
      std::atomic<bool>& done;
      // Set from a destructor so the flag turns true even when body throws, ending Wait's loop.
      ~MarkDone() { done = true; }
    } mark_done{done_};
    body();
  });
}

void WorkerThread::Wait() {
  // Pumping non-input events lets the body's blocking OnUiThread calls run instead of deadlocking
  // the join.
  if (IsUiThread() && QCoreApplication::instance() != nullptr)
    while (!done_) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  // A wait nested in the loop above may have joined already.
  if (thread_.joinable()) thread_.join();
}

}  // namespace platform
