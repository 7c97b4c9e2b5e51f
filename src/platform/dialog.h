#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <QPixmap>
#include <QPointer>
#include <QString>

#include "platform/dialog_template.h"
#include "platform/ui_thread.h"

class QEventLoop;
class QWidget;

namespace platform {

class DialogWindow;

// A dialog built from a template. The object and its window live apart, as the wizard needs:
// Create() or DoModal() builds the window, DestroyWindow() removes it, and the object stays
// until its owner deletes it. Every public operation may be called from any thread.
//
// Frame behaviour for every dialog: Enter and Esc do nothing, in the dialog and all its
// controls (no default button, no cancel); a press on the dialog's own surface (not on a
// control that takes presses) drags the window until the button is released; the window's
// close button or Alt+F4 calls OnSystemClose(); F1 calls OnHelpKey().
//
// Modal boxes (message boxes, file dialogs, modal dialogs) that run over a dialog come first:
// its window is hidden or destroyed only once they have closed. Asked from a worker, that
// waits for the user's answer; on the UI thread the boxes are ended as answered No. A box a
// worker asks for opens only once no other box is open, so it never covers a question.
class Dialog {
 public:
  // parent: the dialog this one belongs to; a modal run without parent has no owner window.
  explicit Dialog(const DialogTemplate& dialog_template, Dialog* parent = nullptr);
  virtual ~Dialog();
  Dialog(const Dialog&) = delete;
  Dialog& operator=(const Dialog&) = delete;

  // Builds the window, runs OnInitDialog() and a modal loop until EndDialog(); then destroys
  // the window and returns the result. Off the UI thread the loop runs there while the caller
  // waits.
  int DoModal();
  // Builds the window as a modeless dialog owned by `owner` (null: none), placed at the
  // owner's top-left corner, runs OnInitDialog() and shows it when the template says visible.
  bool Create(Dialog* owner);
  // Ends a modal run with `result`; hides a modeless dialog (its window stays).
  void EndDialog(int result);
  // Destroys the window, and first the windows of the dialogs it owns; the object stays.
  void DestroyWindow();
  // From now on the dialog takes no modal box: those open over it are ended as answered No,
  // and each one asked for later is answered No at once. A dialog calls this before it waits
  // for a worker that may ask for boxes; the destructor calls it too.
  void StartClosing();
  bool IsClosing() const { return closing_; }

  bool HasWindow() const;
  void Show();
  void Hide();
  bool IsVisible() const;
  void SetWindowText(const QString& text);
  QString WindowText() const;
  void SetWindowIcon(const QPixmap& icon);

  const DialogTemplate& dialog_template() const { return template_; }
  Dialog* parent() const { return parent_; }
  // The dialog that owns this one's window (Create's owner, or the parent of a modal run).
  Dialog* owner() const { return owner_; }
  // The result given to the last EndDialog().
  int result() const { return result_; }

  // The control with this id as its kind; throws std::logic_error when there is none.
  template <class T>
  T& Control(int id) const {
    auto found = controls_.find(id);
    T* control = found == controls_.end() ? nullptr : dynamic_cast<T*>(found->second);
    if (control == nullptr)
      throw std::logic_error("dialog " + std::to_string(template_.id) + " has no control " +
                             std::to_string(id) + " of the kind asked for");
    return *control;
  }

  // The window (UI thread only; null without a window). Tests and Qt-level work use it.
  QWidget* window() const;

 protected:
  // Runs once the window and its controls exist; the dialog's set-up goes here.
  virtual bool OnInitDialog() { return true; }
  // The window's close button or Alt+F4. The default ends the dialog with kIdCancel.
  virtual void OnSystemClose();
  // F1 anywhere in the dialog, the help command. The default does nothing.
  virtual void OnHelpKey() {}

  // Binds a handler to a button's click (a menu button's: a chosen command). Bind in the
  // constructor; exceptions a handler throws are shown in a message box (see Guarded).
  void OnClicked(int id, std::function<void()> handler);
  // Dragging by the surface is on unless switched off before the window is built.
  void SetDraggable(bool draggable) { draggable_ = draggable; }

 private:
  friend class DialogWindow;

  void BuildWindow(Dialog* owner);
  void BindHandlers();
  void BindHelpKey();
  void Disown(Dialog* owned);
  // Lets the boxes over this dialog close first: a worker waits for them, the UI thread ends
  // them as answered No.
  void LetModalBoxesClose();

  const DialogTemplate& template_;
  Dialog* parent_;
  Dialog* owner_ = nullptr;
  std::vector<Dialog*> owned_;
  // Guarded: a modal dialog's window goes with its owner's if that is destroyed first.
  QPointer<DialogWindow> window_;
  std::map<int, QWidget*> controls_;
  std::vector<std::pair<int, std::function<void()>>> handlers_;
  bool draggable_ = true;
  bool modal_running_ = false;
  QEventLoop* modal_loop_ = nullptr;  // the running modal loop, if any
  int result_ = 0;
  std::atomic<bool> closing_{false};
};

// Ends every running modal loop with kIdQuit, once the current handler has returned: the
// wizard's way of ending the program (the main page runs modally).
void PostQuit();

// While one exists, `drive` is called on the UI thread as soon as each modal dialog's loop
// runs, with that dialog; tests drive modal dialogs (and answer them) from there.
class ModalResponder {
 public:
  explicit ModalResponder(std::function<void(Dialog&)> drive);
  ~ModalResponder();
  ModalResponder(const ModalResponder&) = delete;
  ModalResponder& operator=(const ModalResponder&) = delete;

 private:
  friend class Dialog;
  std::function<void(Dialog&)> drive_;
  ModalResponder* previous_;  // back in charge when this one goes
};

}  // namespace platform
