#pragma once

#include <type_traits>

#include <QFont>
#include <QGroupBox>
#include <QString>
#include <QWidget>

#include "platform/ui_thread.h"

namespace platform {

// What every control offers on top of its Qt widget. The PascalCase operations may be called
// from any thread (off the UI thread they run there and wait); Qt's own lower-case functions
// are for the UI thread only.
template <class Widget>
class ControlBase : public Widget {
 public:
  ControlBase(int id, QWidget* parent) : Widget(parent), id_(id) {}

  int id() const { return id_; }

  void Show(bool show = true) {
    OnUiThread([&] { this->setVisible(show); });
  }
  void Hide() { Show(false); }
  // The control's own visibility flag, whether or not its dialog is shown.
  bool IsShown() const {
    return OnUiThread([&] { return !this->isHidden(); });
  }
  void Enable(bool enable = true) {
    OnUiThread([&] { this->setEnabled(enable); });
  }
  bool IsEnabled() const {
    return OnUiThread([&] { return this->isEnabled(); });
  }
  void SetToolTip(const QString& text) {
    OnUiThread([&] { this->setToolTip(text); });
  }
  QString ToolTip() const {
    return OnUiThread([&] { return this->toolTip(); });
  }
  void SetFont(const QFont& font) {
    OnUiThread([&] {
      this->setFont(font);
      this->update();
    });
  }
  void Redraw() {
    OnUiThread([&] { this->repaint(); });
  }

  // The control's text (a group box's caption). For controls that show one.
  QString Text() const {
    return OnUiThread([&] {
      if constexpr (std::is_base_of_v<QGroupBox, Widget>)
        return this->title();
      else
        return this->text();
    });
  }
  void SetText(const QString& text) {
    OnUiThread([&] {
      if constexpr (std::is_base_of_v<QGroupBox, Widget>)
        this->setTitle(text);
      else
        this->setText(text);
    });
  }

  // Check boxes and radio buttons.
  bool IsChecked() const {
    return OnUiThread([&] { return this->isChecked(); });
  }
  void SetChecked(bool checked) {
    OnUiThread([&] { this->setChecked(checked); });
  }

 private:
  int id_;
};

}  // namespace platform
