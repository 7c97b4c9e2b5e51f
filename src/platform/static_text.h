#pragma once

#include <QColor>
#include <QLabel>

#include "platform/control_base.h"

namespace platform {

// Static text. With style::kNotify it takes mouse presses and reports them as clicked();
// otherwise presses fall through to the dialog (which drags it).
class StaticText : public ControlBase<QLabel> {
  Q_OBJECT
 public:
  StaticText(int id, unsigned style, QWidget* parent);

  void SetTextColor(const QColor& color);
  // Shows the pointing-hand cursor over the text (link labels).
  void SetLinkCursor(bool on);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  bool notify_;
  bool elide_;
};

}  // namespace platform
