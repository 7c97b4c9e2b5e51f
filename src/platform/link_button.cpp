/*
 * A flat push button with a pointing-hand cursor that opens its prefix followed by its address
 * when clicked.
 */
#include "platform/link_button.h"

#include "platform/desktop.h"

namespace platform {

LinkButton::LinkButton(int id, QWidget* parent) : PushButton(id, parent) {
  setFlat(true);
  setCursor(Qt::PointingHandCursor);
  setObjectName(QStringLiteral("link"));
  // The target is read at click time, so SetAddress takes effect on the next click.
  connect(this, &QPushButton::clicked, this, [this] { OpenAddress(prefix_ + address_); });
}

void LinkButton::SetAddress(const QString& prefix, const QString& address) {
  OnUiThread([&] {
    prefix_ = prefix;
    address_ = address;
  });
}

QString LinkButton::Target() const {
  return OnUiThread([&] { return prefix_ + address_; });
}

void LinkButton::SizeToContent() {
  OnUiThread([&] {
    // The width gets 8 pixels beyond the text's advance; the height is kept.
    const int width = fontMetrics().horizontalAdvance(text()) + 8;
    resize(width, height());
  });
}

}  // namespace platform
