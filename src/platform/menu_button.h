#pragma once

#include "platform/dialog_template.h"
#include "platform/push_button.h"

class QMenu;

namespace platform {

// A button that drops a pop-up menu below its lower-left corner when pressed. Choosing an
// item stores its command and emits commandChosen(); dismissing the menu reports nothing.
class MenuButton : public PushButton {
  Q_OBJECT
 public:
  MenuButton(int id, QWidget* parent);

  void SetMenu(const MenuTemplate& menu);
  // The command of the item chosen last; 0 before any choice.
  int ChosenCommand() const;
  // The pop-up while it is dropped (UI thread; tests pick items from it).
  QMenu* dropped_menu() const { return dropped_menu_; }

 signals:
  void commandChosen(int command);

 private:
  void DropMenu();

  MenuTemplate menu_;
  int chosen_command_ = 0;
  QMenu* dropped_menu_ = nullptr;
};

}  // namespace platform
