#include "platform/edit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

#include "platform/dialog_template.h"

namespace platform {

Edit::Edit(int id, unsigned style, QWidget* parent) : ControlBase(id, parent) {
  setFrame((style & style::kBorder) != 0);
  if (style & style::kPassword) setEchoMode(QLineEdit::Password);
  // The validator also judges pasted text: a paste that is not all digits is refused whole.
  if (style & style::kNumber)
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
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
