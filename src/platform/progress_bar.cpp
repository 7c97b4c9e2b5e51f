/*
 * Keeps its own range, position and step, and pushes them into the Qt bar through ShowPosition
 * after each change, on the UI thread.
 */
#include "platform/progress_bar.h"

#include <algorithm>

namespace platform {

ProgressBar::ProgressBar(int id, QWidget* parent) : ControlBase(id, parent) {
  setTextVisible(false);
  ShowPosition();
}

void ProgressBar::SetRange(int lower, int upper) {
  OnUiThread([&] {
    lower_ = lower;
    upper_ = upper;
    ShowPosition();
  });
}

void ProgressBar::SetPosition(int position) {
  OnUiThread([&] {
    // An inverted range leaves the position unclamped.
    position_ = upper_ >= lower_ ? std::clamp(position, lower_, upper_) : position;
    ShowPosition();
  });
}

int ProgressBar::Position() const {
  return OnUiThread([&] { return position_; });
}

void ProgressBar::SetStep(int step) {
  OnUiThread([&] { step_ = step; });
}

void ProgressBar::StepIt() {
  OnUiThread([&] {
    position_ += step_;
    // Wraps by the overshoot: with range 0..100 and step 10, position 95 goes to 105 and then to
    // 5.
    if (position_ > upper_) position_ = lower_ + (position_ - upper_);
    ShowPosition();
  });
}

// An empty range would make Qt's bar run its busy animation; it shows an empty bar instead.
void ProgressBar::ShowPosition() {
  // Example: range 5..5 is given to Qt as 5..6.
  const int upper = std::max(upper_, lower_ + 1);
  setRange(lower_, upper);
  setValue(std::clamp(position_, lower_, upper));
}

}  // namespace platform
