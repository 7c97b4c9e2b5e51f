#pragma once

namespace platform {

// Shows the wait cursor over the whole application while it lives; nests. Any thread.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Whether a wait cursor is showing (tests).
bool IsWaitCursorShown();

}  // namespace platform
