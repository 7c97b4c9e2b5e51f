/*
 * Drops the stored menu template as a QMenu when clicked and records the command of the item
 * chosen.
 */
#include "platform/menu_button.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace platform {

MenuButton::MenuButton(int id, QWidget* parent) : PushButton(id, parent) {
  connect(this, &QPushButton::clicked, this, &MenuButton::DropMenu);
}

void MenuButton::SetMenu(const MenuTemplate& menu) {
  OnUiThread([&] { menu_ = menu; });
}

int MenuButton::ChosenCommand() const {
  return OnUiThread([&] { return chosen_command_; });
}

void MenuButton::DropMenu() {
  if (menu_.items.empty()) return;
  QMenu menu(this);
  for (const MenuItem& item : menu_.items)
    menu.addAction(QString::fromUtf8(item.text))->setData(item.command);
  // dropped_menu_ points to the stack menu only while exec() runs.
  dropped_menu_ = &menu;
  QPointer<MenuButton> alive(this);
  QAction* chosen = menu.exec(mapToGlobal(rect().bottomLeft()));
  // exec() runs a nested event loop in which the button may be deleted; once it is gone, no member
  // is touched.
  if (!alive) return;
  dropped_menu_ = nullptr;
  if (chosen == nullptr) return;
  chosen_command_ = chosen->data().toInt();
  emit commandChosen(chosen_command_);
}

}  // namespace platform
