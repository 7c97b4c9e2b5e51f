#pragma once

#include <QProgressBar>

#include "platform/control_base.h"

namespace platform {

// A progress bar with a range, a position and a step.
class ProgressBar : public ControlBase<QProgressBar> {
 public:
  ProgressBar(int id, QWidget* parent);

  void SetRange(int lower, int upper);
  void SetPosition(int position);
  int Position() const;
  void SetStep(int step);
  // Advances the position by the step, wrapping to the lower bound past the upper one.
  void StepIt();

 private:
  int lower_ = 0;
  int upper_ = 100;
  int position_ = 0;
  int step_ = 10;

  void ShowPosition();
};

}  // namespace platform
