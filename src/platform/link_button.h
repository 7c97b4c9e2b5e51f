#pragma once

#include "platform/push_button.h"

namespace platform {

// A button drawn as a hyperlink; a click opens its prefix followed by its address
// (a web page, or "mailto:" and a mail address) with the desktop's handler.
class LinkButton : public PushButton {
  Q_OBJECT
 public:
  LinkButton(int id, QWidget* parent);

  void SetAddress(const QString& prefix, const QString& address);
  QString Target() const;
  // Shrinks or grows the button to fit its text, keeping its top-left corner.
  void SizeToContent();

 private:
  QString prefix_;
  QString address_;
};

}  // namespace platform
