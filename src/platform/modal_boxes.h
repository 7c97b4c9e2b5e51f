#pragma once

#include <functional>

namespace platform {

class Dialog;

// Every modal loop that runs over a dialog (a message box, a file or folder dialog, a modal
// dialog) is registered here while it runs. The rule it serves: a dialog's window is never
// hidden or destroyed under a box it owns, and a box a worker asks for never opens on top of a
// question the user is still answering. Internal to the platform.

// Registers one running box for as long as it lives (UI thread). `close` ends the box as
// answered No (Cancel, or OK for a box with OK only). The outermost modal dialog (the main
// page) is the ground the others stand on: a worker's box never waits for it.
class RunningModalBox {
 public:
  enum class Kind { kBox, kDialog };
  RunningModalBox(Kind kind, const Dialog* owner, std::function<void()> close);
  ~RunningModalBox();
  RunningModalBox(const RunningModalBox&) = delete;
  RunningModalBox& operator=(const RunningModalBox&) = delete;

  const Dialog* owner() const { return owner_; }
  void Orphan() { owner_ = nullptr; }
  void Close() const { close_(); }
  bool is_ground() const { return is_ground_; }

 private:
  bool is_ground_;
  const Dialog* owner_;
  std::function<void()> close_;
};

// True while a box runs over `dialog` or over a dialog it owns. UI thread.
bool HasModalBoxOver(const Dialog& dialog);
// Ends every box over `dialog` and the dialogs it owns as answered No. On the UI thread they
// are below the caller and return once it has returned. UI thread.
void CloseModalBoxesOver(const Dialog& dialog);
// Forgets `dialog` as the owner of the boxes still running over it (it is being destroyed).
void OrphanModalBoxesOver(const Dialog& dialog);

// Off the UI thread: returns once no box runs over `dialog` (or, with null, no box at all
// but the ground), or
// once `unless_closing` (if given) is closing. On the UI thread: returns at once.
void WaitForModalBoxes(const Dialog* dialog, const Dialog* unless_closing);

}  // namespace platform
