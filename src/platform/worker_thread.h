#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform {

class Dialog;

// Starts `body` on a new thread. An exception escaping it is shown to the user in a message
// box owned by `owner` (on the UI thread) instead of ending the process. The caller joins
// the thread before anything it uses goes away.
std::thread StartWorkerThread(const Dialog* owner, std::function<void()> body);

// A page's worker: one body at a time, which its owner can wait for on the UI thread. While
// it waits, the UI thread keeps serving the worker's calls to it (and keeps painting) but
// takes no user input, so a worker that waits for the UI thread still ends.
class WorkerThread {
 public:
  WorkerThread() = default;
  ~WorkerThread() { Wait(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Waits for the last body, then starts `body` as StartWorkerThread does.
  void Start(const Dialog* owner, std::function<void()> body);
  // Returns once the body has returned and its thread is joined. Nothing when none runs.
  void Wait();

 private:
  std::thread thread_;
  std::atomic<bool> done_{true};
};

}  // namespace platform
