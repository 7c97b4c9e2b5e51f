#pragma once

#include <QPixmap>
#include <QPushButton>

#include "platform/control_base.h"

namespace platform {

// A push button; with images it draws the normal image, or the hot one while the mouse is
// over it, with its text on top. Enter never presses it (see Dialog).
class PushButton : public ControlBase<QPushButton> {
  Q_OBJECT
 public:
  PushButton(int id, QWidget* parent);

  void SetImages(const QPixmap& normal, const QPixmap& hot);
  bool HasImages() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap normal_;
  QPixmap hot_;
};

}  // namespace platform
