#pragma once

#include <QDialog>
#include <QPoint>

namespace platform {

class Dialog;

// The Qt window of a Dialog: swallows Enter and Esc, drags by the surface, and hands the
// system close to its Dialog. Internal to the platform.
class DialogWindow : public QDialog {
  Q_OBJECT
 public:
  DialogWindow(Dialog* dialog, QWidget* parent, Qt::WindowFlags flags);

  Dialog* dialog() const { return dialog_; }
  void Detach() { dialog_ = nullptr; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  Dialog* dialog_;
  bool dragging_ = false;
  QPoint drag_offset_;
};

// Installs, once, the filter that takes Enter and Esc away from every widget of a
// DialogWindow.
void InstallDialogKeyFilter();

}  // namespace platform
