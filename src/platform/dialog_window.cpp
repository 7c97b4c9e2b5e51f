#include "platform/dialog_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/dialog.h"

namespace platform {
namespace {

bool IsEnterOrEsc(const QKeyEvent* key) {
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
         key->key() == Qt::Key_Escape;
}

// Enter and Esc reach no widget of a dialog, so no default button is pressed and nothing is
// cancelled. Message boxes and file dialogs are windows of their own and keep their keys.
class DialogKeyFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    auto* window = widget != nullptr ? qobject_cast<DialogWindow*>(widget->window()) : nullptr;
    return window != nullptr && IsEnterOrEsc(static_cast<QKeyEvent*>(event));
  }
};

}  // namespace

void InstallDialogKeyFilter() {
  static DialogKeyFilter* filter = nullptr;
  if (filter != nullptr) return;
  filter = new DialogKeyFilter(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

DialogWindow::DialogWindow(Dialog* dialog, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), dialog_(dialog) {
  setSizeGripEnabled(false);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  if (IsEnterOrEsc(event)) {
    event->accept();  // QDialog's own keys would press a default button or reject
    return;
  }
  QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (dialog_ != nullptr) dialog_->OnSystemClose();
}

void DialogWindow::mousePressEvent(QMouseEvent* event) {
  if (dialog_ == nullptr || !dialog_->draggable_ || event->button() != Qt::LeftButton) {
    QDialog::mousePressEvent(event);
    return;
  }
  event->accept();
  // The window follows the mouse itself rather than through the window manager's move: a
  // manager told after a quick click has been released would go on moving until the next one.
  dragging_ = true;
  drag_offset_ = event->globalPosition().toPoint() - pos();
}

void DialogWindow::mouseMoveEvent(QMouseEvent* event) {
  // A release this window never saw (a box took the mouse) ends the drag as well.
  if (dragging_ && !(event->buttons() & Qt::LeftButton)) dragging_ = false;
  if (!dragging_) {
    QDialog::mouseMoveEvent(event);
    return;
  }
  move(event->globalPosition().toPoint() - drag_offset_);
  event->accept();
}

void DialogWindow::mouseReleaseEvent(QMouseEvent* event) {
  dragging_ = false;
  QDialog::mouseReleaseEvent(event);
}

void DialogWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0.0, palette().color(QPalette::Window).lighter(115));
  fill.setColorAt(1.0, palette().color(QPalette::Window));
  painter.fillRect(rect(), fill);
  if (windowFlags() & Qt::FramelessWindowHint) {
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

}  // namespace platform
