#include "platform/edit.h"

#include "platform/dialog_template.h"

namespace platform {

Edit::Edit(int id, unsigned style, QWidget* parent) : ControlBase(id, parent) {
  setFrame((style & style::kBorder) != 0);
  if (style & style::kPassword) setEchoMode(QLineEdit::Password);
}

void Edit::SetPasswordMasked(bool masked) {
  OnUiThread([&] {
    setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    repaint();
  });
}

bool Edit::IsPasswordMasked() const {
  return OnUiThread([&] { return echoMode() == QLineEdit::Password; });
}

}  // namespace platform
