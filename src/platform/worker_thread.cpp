#include "platform/worker_thread.h"

#include "platform/guarded.h"

namespace platform {

std::thread StartWorkerThread(const Dialog* owner, std::function<void()> body) {
  return std::thread([owner, body = std::move(body)] { Guarded(owner, body); });
}

}  // namespace platform
