#pragma once

#include <functional>
#include <thread>

namespace platform {

class Dialog;

// Starts `body` on a new thread. An exception escaping it is shown to the user in a message
// box owned by `owner` (on the UI thread) instead of ending the process. The caller joins
// the thread before anything it uses goes away.
std::thread StartWorkerThread(const Dialog* owner, std::function<void()> body);

}  // namespace platform
