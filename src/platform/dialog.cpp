/*
 * Builds a Dialog's window from its template, binds clicks and F1 to handlers, and runs modal
 * loops or modeless windows, with each public step carried to the UI thread by OnUiThread.
 * BuildWindow makes the controls, records them by id, groups the radio buttons and connects the
 * handlers that OnClicked stored. Handlers registered after the window exists stay unbound until
 * it is built again. Owners keep owned_ so DestroyWindow removes children first. Running modal
 * dialogs are listed for PostQuit, and an installed ModalResponder receives each modal dialog as
 * its loop starts.
 */
#include "platform/dialog.h"

#include <algorithm>
#include <map>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include "platform/control_factory.h"
#include "platform/dialog_result.h"
#include "platform/dialog_units.h"
#include "platform/dialog_window.h"
#include "platform/guarded.h"
#include "platform/menu_button.h"
#include "platform/modal_boxes.h"
#include "platform/radio_button.h"
#include "platform/static_text.h"
#include "platform/window_placement.h"

namespace platform {
namespace {

std::vector<Dialog*> g_running_modals;  // innermost last; UI thread only
// Responders stack through previous_ in the same way as desktop recorders.
ModalResponder* g_modal_responder = nullptr;

Qt::WindowFlags FlagsFor(DialogKind kind) {
  if (kind == DialogKind::kPage) return Qt::Window | Qt::FramelessWindowHint;
  return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
}

// Radio buttons from one group start up to the next clear each other.
void GroupRadioButtons(const std::vector<std::pair<const ControlTemplate*, QWidget*>>& made,
                       QWidget* window) {
  QButtonGroup* group = nullptr;
  for (const auto& [line, widget] : made) {
    auto* radio = qobject_cast<QRadioButton*>(widget);
    if (radio == nullptr) continue;
    // A group starts at a radio flagged kGroupStart, or at the first radio when none is flagged.
    // Other controls between radios do not split a group. Example: A(start), B, C(start), D give
    // {A,B} and {C,D}.
    if (line->style & style::kGroupStart || group == nullptr) {
      group = new QButtonGroup(window);
      group->setExclusive(true);
    }
    group->addButton(radio);
  }
  // A group of one must not be exclusive: its button is cleared by the page.
  for (QButtonGroup* each : window->findChildren<QButtonGroup*>())
    if (each->buttons().size() < 2) each->setExclusive(false);
}

}  // namespace

Dialog::Dialog(const DialogTemplate& dialog_template, Dialog* parent)
    : template_(dialog_template), parent_(parent) {}

Dialog::~Dialog() {
  StartClosing();
  // Also runs when only owner_ is left, so the owner's owned_ list drops this dialog.
  if (window_ != nullptr || owner_ != nullptr) DestroyWindow();
  OnUiThread([&] { OrphanModalBoxesOver(*this); });
}

void Dialog::StartClosing() {
  closing_ = true;
  OnUiThread([&] { CloseModalBoxesOver(*this); });
}

void Dialog::LetModalBoxesClose() {
  if (IsUiThread())
    CloseModalBoxesOver(*this);
  else
    WaitForModalBoxes(this, this);
}

QWidget* Dialog::window() const { return window_; }

void Dialog::BuildWindow(Dialog* owner) {
  InstallDialogKeyFilter();
  const bool page = template_.kind == DialogKind::kPage;
  // A page gets no Qt parent, so the window manager gives it a taskbar entry of its own.
  QWidget* qt_parent = (!page && owner != nullptr) ? owner->window_ : nullptr;
  window_ = new DialogWindow(this, qt_parent, FlagsFor(template_.kind));
  window_->setObjectName(page ? QStringLiteral("page") : QStringLiteral("dialog"));
  window_->setFont(DialogFont());
  // Example: 200 by 100 units gives (200*6+2)/4 = 300 by (100*13+4)/8 = 163 pixels.
  window_->setFixedSize(DialogUnitsToPixels({0, 0, template_.width, template_.height}).size());
  window_->setWindowTitle(QString::fromUtf8(template_.caption));
  if (page) window_->move(owner != nullptr && owner->window_ ? owner->window_->pos() : QPoint());

  std::vector<std::pair<const ControlTemplate*, QWidget*>> made;
  for (const ControlTemplate& line : template_.controls) {
    QWidget* widget = CreateControl(line, window_);
    made.emplace_back(&line, widget);
    // Lines with kNoControlId are created but cannot be reached through Control(). When an id
    // repeats, the last widget wins.
    if (line.id != kNoControlId) controls_[line.id] = widget;
  }
  GroupRadioButtons(made, window_);

  owner_ = owner;
  if (owner != nullptr) owner->owned_.push_back(this);
  BindHandlers();
  BindHelpKey();
}

void Dialog::BindHelpKey() {
  // A shortcut, not a key handler: F1 must work whichever control has the focus.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), window_);
  QObject::connect(help, &QShortcut::activated, window_,
                   [this] { Guarded(this, [this] { OnHelpKey(); }); });
}

void Dialog::BindHandlers() {
  // A handler whose id matches no control is skipped. A control that is not a menu button, a
  // button or a StaticText gets no connection.
  for (const auto& [id, handler] : handlers_) {
    auto found = controls_.find(id);
    if (found == controls_.end()) continue;
    // The handler is copied into the connection, and window_ as context drops the connection when
    // the window is deleted.
    auto call = [this, handler = handler] { Guarded(this, handler); };
    if (auto* menu_button = qobject_cast<MenuButton*>(found->second))
      QObject::connect(menu_button, &MenuButton::commandChosen, window_, call);
    else if (auto* button = qobject_cast<QAbstractButton*>(found->second))
      QObject::connect(button, &QAbstractButton::clicked, window_, call);
    else if (auto* label = qobject_cast<StaticText*>(found->second))
      QObject::connect(label, &StaticText::clicked, window_, call);
  }
}

void Dialog::OnClicked(int id, std::function<void()> handler) {
  handlers_.emplace_back(id, std::move(handler));
}

int Dialog::DoModal() {
  // A parent that is already closing gets kIdCancel without a window being built.
  if (parent_ != nullptr && parent_->IsClosing()) return kIdCancel;
  WaitForModalBoxes(nullptr, parent_);
  return OnUiThread([&] {
    // A dialog whose window already exists, whether modal or modeless, cannot start another run.
    if (window_ != nullptr) return kIdCancel;
    result_ = kIdCancel;
    BuildWindow(parent_);
    modal_running_ = true;
    g_running_modals.push_back(this);
    // A QPointer, because OnInitDialog may destroy the window. The checks below use it rather than
    // window_.
    QPointer<DialogWindow> window = window_;
    OnInitDialog();
    if (g_modal_responder != nullptr && window) {
      auto drive = g_modal_responder->drive_;
      // A zero-delay timer with the window as context: drive runs once the loop below handles
      // events, and never if the window is gone first.
      QTimer::singleShot(0, window, [this, drive] { drive(*this); });
    }
    // Our own loop, not QDialog::exec: exec ends when its dialog hides, while the main page
    // hides behind later pages and its loop must go on.
    QEventLoop loop;
    modal_loop_ = &loop;
    // The callback given here ends this run with kIdCancel while it is still running.
    const RunningModalBox running(RunningModalBox::Kind::kDialog, parent_, [this] {
      if (modal_running_) EndDialog(kIdCancel);
    });
    // OnInitDialog may already have called EndDialog. The loop is then skipped, and result_ keeps
    // that result.
    if (window && modal_running_) {
      window->setWindowModality(Qt::ApplicationModal);
      if (template_.kind != DialogKind::kPage)
        CentreOver(*window, parent_ != nullptr ? parent_->window() : nullptr);
      window->show();
      loop.exec(QEventLoop::DialogExec);
    }
    modal_loop_ = nullptr;
    // This dialog is always in the list, because it was pushed above in the same call.
    g_running_modals.erase(std::find(g_running_modals.begin(), g_running_modals.end(), this));
    modal_running_ = false;
    DestroyWindow();
    return result_;
  });
}

bool Dialog::Create(Dialog* owner) {
  return OnUiThread([&] {
    if (window_ != nullptr) return false;
    BuildWindow(owner);
    OnInitDialog();
    if (template_.visible && window_ != nullptr) window_->show();
    return true;
  });
}

void Dialog::EndDialog(int result) {
  LetModalBoxesClose();
  OnUiThread([&] {
    result_ = result;
    if (window_ == nullptr) return;
    if (modal_running_) {
      modal_running_ = false;
      window_->hide();
      // Exiting makes loop.exec return in DoModal, which then destroys the window.
      if (modal_loop_ != nullptr) modal_loop_->exit();
    } else {
      window_->hide();
    }
  });
}

void Dialog::DestroyWindow() {
  LetModalBoxesClose();
  OnUiThread([&] {
    if (modal_running_) {
      // A running modal is only ended here. DoModal destroys its window after its loop returns.
      EndDialog(kIdCancel);
      return;
    }
    // Iterates over a copy, because each owned DestroyWindow calls Disown, which erases from
    // owned_.
    for (Dialog* owned : std::vector<Dialog*>(owned_)) owned->DestroyWindow();
    if (window_ != nullptr) {
      window_->Detach();
      window_->hide();
      // Deferred: the request may come from a handler of this very window.
      window_->deleteLater();
      window_ = nullptr;
      controls_.clear();
    }
    if (owner_ != nullptr) owner_->Disown(this);
    owner_ = nullptr;
  });
}

// Removes every entry equal to owned.
void Dialog::Disown(Dialog* owned) { std::erase(owned_, owned); }

bool Dialog::HasWindow() const {
  return OnUiThread([&] { return window_ != nullptr; });
}

void Dialog::Show() {
  OnUiThread([&] {
    if (window_ == nullptr) return;
    window_->show();
    // Raising and activating bring an existing window to the front, not just make it visible.
    window_->raise();
    window_->activateWindow();
  });
}

void Dialog::Hide() {
  LetModalBoxesClose();
  OnUiThread([&] {
    if (window_ != nullptr) window_->hide();
  });
}

bool Dialog::IsVisible() const {
  return OnUiThread([&] { return window_ != nullptr && window_->isVisible(); });
}

void Dialog::SetWindowText(const QString& text) {
  OnUiThread([&] {
    if (window_ != nullptr) window_->setWindowTitle(text);
  });
}

QString Dialog::WindowText() const {
  return OnUiThread([&] { return window_ != nullptr ? window_->windowTitle() : QString(); });
}

void Dialog::SetWindowIcon(const QPixmap& icon) {
  OnUiThread([&] {
    if (window_ != nullptr) window_->setWindowIcon(QIcon(icon));
  });
}

void Dialog::OnSystemClose() { EndDialog(kIdCancel); }

void PostQuit() {
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    // Walks a reversed copy, innermost run first, because the list can change while the runs end.
    for (Dialog* running : std::vector<Dialog*>(g_running_modals.rbegin(), g_running_modals.rend()))
      running->EndDialog(kIdQuit);
  });
}

ModalResponder::ModalResponder(std::function<void(Dialog&)> drive)
    : drive_(std::move(drive)), previous_(g_modal_responder) {
  // The newest responder is the one that DoModal consults.
  g_modal_responder = this;
}

ModalResponder::~ModalResponder() { g_modal_responder = previous_; }

}  // namespace platform
