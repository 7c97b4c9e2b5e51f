#pragma once

#include <QLineEdit>

#include "platform/control_base.h"

namespace platform {

// A one-line edit field, plain or masked.
class Edit : public ControlBase<QLineEdit> {
 public:
  Edit(int id, unsigned style, QWidget* parent);

  // Masks the typed text with '*' (true) or shows it plainly (false).
  void SetPasswordMasked(bool masked);
  bool IsPasswordMasked() const;
};

}  // namespace platform
