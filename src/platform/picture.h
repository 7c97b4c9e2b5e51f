#pragma once

#include <QPixmap>
#include <QWidget>

#include "platform/control_base.h"

namespace platform {

// An image filling the control's rectangle; presses fall through to the dialog.
class Picture : public ControlBase<QWidget> {
 public:
  Picture(int id, QWidget* parent);

  void SetImage(const QPixmap& image);
  QPixmap Image() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap image_;
};

}  // namespace platform
