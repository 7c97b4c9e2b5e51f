/*
 * Tests the Dialog class built from a DialogTemplate: dialog-unit to pixel conversion from the
 * dialog font's base units, typed control access, window ownership and destruction, modal loops,
 * key handling, button handlers, window dragging, radio groups and PostQuit. Modal tests install a
 * ModalResponder whose callback receives the running dialog once its loop is up, and each callback
 * ends that loop with EndDialog, a close or PostQuit. One control list, Controls(), is shared by a
 * page template and a modal template.
 */
#include "platform/dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "platform/platform.h"
#include "ui/ui_driver.h"

namespace platform {
namespace {

// Ids for the rows of Controls(), looked up by Control<T>.
constexpr int kEdit = 10;
constexpr int kButton = 11;
constexpr int kLabel = 12;
constexpr int kGroup = 13;
constexpr int kCombo = 14;
constexpr int kRadioAlone = 15;
constexpr int kRadioPairA = 16;
constexpr int kRadioPairB = 17;

// The group box spans y 40 to 100 and holds the edit and the button. The label starts hidden.
// "Alone" starts a group of its own; "A" starts a second group, which "B" joins because it lacks
// kGroupStart.
std::vector<ControlTemplate> Controls() {
  return {
      {ControlKind::kGroupBox, kGroup, {5, 40, 200, 60}, "Group"},
      {ControlKind::kEdit, kEdit, {10, 55, 100, 14}, "", style::kBorder},
      {ControlKind::kPushButton, kButton, {120, 55, 50, 14}, "Press"},
      {ControlKind::kStaticText, kLabel, {10, 80, 100, 8}, "Label", style::kHidden},
      {ControlKind::kComboBox, kCombo, {10, 110, 100, 60}, ""},
      {ControlKind::kRadioButton, kRadioAlone, {10, 130, 60, 10}, "Alone", style::kGroupStart},
      {ControlKind::kRadioButton, kRadioPairA, {10, 145, 60, 10}, "A", style::kGroupStart},
      {ControlKind::kRadioButton, kRadioPairB, {80, 145, 60, 10}, "B"},
  };
}

// At the expected base units of 6 and 13, the page's 460 by 283 dialog units become 690 by 460
// pixels.
const DialogTemplate kPageTemplate{900, DialogKind::kPage, 460, 283, "", false, Controls()};
const DialogTemplate kModalTemplate{901, DialogKind::kModal, 263, 166, "Modal", false, Controls()};

// A dialog that counts its button's clicks.
class CountingDialog : public Dialog {
 public:
  explicit CountingDialog(const DialogTemplate& dialog_template, Dialog* parent = nullptr)
      : Dialog(dialog_template, parent) {
    OnClicked(kButton, [this] { ++clicks; });
  }
  int clicks = 0;
};

// The expected pixels fit x times 6/4 and y times 13/8, rounded. For example, 337 gives 505.5,
// which rounds to 506; 261 gives 424.125, which becomes 424; 55 gives 82.5, which rounds to 83; 18
// gives 29.25, which becomes 29.
TEST(DialogUnits, ConvertWithTheDialogFontsBaseUnits) {
  EXPECT_EQ(DialogUnitsToPixels({0, 0, 460, 283}), QRect(0, 0, 690, 460));
  EXPECT_EQ(DialogUnitsToPixels({337, 261, 55, 18}), QRect(506, 424, 83, 29));
}

// Doubling the point size should roughly double the width, so one pixel of rounding is allowed.
// The height must match the font's line height exactly.
TEST(DialogUnits, BaseUnitsAreTheFontsAverageCharacterWidthAndHeight) {
  const DialogBaseUnits dialog = BaseUnitsOf(DialogFont());
  EXPECT_EQ(dialog.x, 6) << "the 8-point dialog font matches MS Shell Dlg's base units";
  EXPECT_EQ(dialog.y, 13);
  QFont large = DialogFont();
  large.setPointSize(16);
  const DialogBaseUnits doubled = BaseUnitsOf(large);
  EXPECT_GE(doubled.x, 2 * dialog.x - 1);
  EXPECT_EQ(doubled.y, QFontMetrics(large).height());
}

// The modal window's pixel size must equal its template's 263 by 166 dialog units after
// conversion.
TEST(DialogUnits, EveryDialogIsDrawnInTheDialogFont) {
  Dialog dialog(kModalTemplate);
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(dialog.Control<PushButton>(kButton).font(), DialogFont());
  EXPECT_EQ(dialog.window()->size(), DialogUnitsToPixels({0, 0, 263, 166}).size());
}

TEST(Dialog, BuildsEveryControlOfItsTemplateWithTypedAccess) {
  CountingDialog dialog(kPageTemplate);
  ASSERT_TRUE(dialog.Create(nullptr));
  EXPECT_EQ(dialog.Control<PushButton>(kButton).Text(), QStringLiteral("Press"));
  EXPECT_EQ(dialog.Control<GroupBox>(kGroup).Text(), QStringLiteral("Group"));
  EXPECT_FALSE(dialog.Control<StaticText>(kLabel).IsShown());
  EXPECT_EQ(dialog.Control<ComboBox>(kCombo).CurrentSelection(), -1);
  // Asking for the wrong kind and asking for a missing id both throw.
  EXPECT_THROW(dialog.Control<Edit>(kButton), std::logic_error);
  EXPECT_THROW(dialog.Control<Edit>(999), std::logic_error);
  EXPECT_FALSE(dialog.IsVisible()) << "a page that is not visible in its template waits for Show";
}

// The page has no Qt parent, but it takes its owner's position of 40,30 and the 690 by 460 page
// size.
TEST(Dialog, PageIsAFramelessTopLevelWindowAtItsOwnersCorner) {
  CountingDialog owner(kPageTemplate);
  owner.Create(nullptr);
  owner.window()->move(40, 30);
  owner.Show();
  CountingDialog page(kPageTemplate);
  page.Create(&owner);
  EXPECT_EQ(page.owner(), &owner);
  EXPECT_EQ(page.window()->parentWidget(), nullptr) << "no Qt parent: own taskbar entry";
  EXPECT_TRUE(page.window()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(page.window()->pos(), QPoint(40, 30));
  EXPECT_EQ(page.window()->size(), QSize(690, 460));
}

// Destroying the middle window takes its owned chain with it and clears the third dialog's owner,
// while the first dialog keeps its window.
TEST(Dialog, DestroyingAWindowDestroysTheWindowsItOwnsAndKeepsTheObjects) {
  CountingDialog first(kPageTemplate);
  CountingDialog second(kPageTemplate);
  CountingDialog third(kPageTemplate);
  first.Create(nullptr);
  second.Create(&first);
  third.Create(&second);
  second.DestroyWindow();
  EXPECT_TRUE(first.HasWindow());
  EXPECT_FALSE(second.HasWindow());
  EXPECT_FALSE(third.HasWindow());
  EXPECT_EQ(third.owner(), nullptr);
  EXPECT_TRUE(second.Create(&first)) << "the object can make a new window";
}

// DoModal returns the value given to EndDialog and destroys the window before it returns.
TEST(Dialog, ModalRunReturnsTheEndDialogResult) {
  CountingDialog dialog(kModalTemplate);
  ModalResponder responder([](Dialog& running) {
    EXPECT_TRUE(running.IsVisible());
    running.EndDialog(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
  EXPECT_FALSE(dialog.HasWindow());
}

// The main page runs modally for the whole program and hides while later pages show.
TEST(Dialog, AModalLoopOutlivesHidingItsDialogAndLetsOtherWindowsWork) {
  // The responder shows the next page over the main page and then hides the main page. The 50 ms
  // timer then fires from inside whichever loop is still running.
  CountingDialog main_page(kPageTemplate);
  CountingDialog next_page(kPageTemplate);
  bool modal_returned = false;
  bool running_while_hidden = false;
  ModalResponder responder([&](Dialog& running) {
    next_page.Create(&running);
    next_page.Show();
    running.Hide();
    // Later, from the loop itself: is the hidden page's loop still the one running?
    QTimer::singleShot(50, [&] {
      // If DoModal has already returned, the flag stays false and the assertions below fail.
      running_while_hidden = !modal_returned && main_page.HasWindow();
      if (!running_while_hidden) return;
      ui_driver::Click(&next_page.Control<PushButton>(kButton));
      next_page.DestroyWindow();
      main_page.EndDialog(kIdOk);
    });
  });
  main_page.DoModal();
  modal_returned = true;
  // This waits long enough for the timer to fire even if the modal loop already ended.
  QTest::qWait(100);
  EXPECT_TRUE(running_while_hidden);
  EXPECT_EQ(next_page.clicks, 1) << "a hidden modal page must not block the page shown";
}

// Closing through the window system counts as Cancel.
TEST(Dialog, SystemCloseCancelsAModalDialog) {
  CountingDialog dialog(kModalTemplate);
  ModalResponder responder([](Dialog& running) { running.window()->close(); });
  EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

// Enter and Esc do nothing from anywhere in a dialog, not even with the buttons the desktop
// takes for OK (1) and Cancel (2): no button is pressed, no field takes them and the dialog
// stays; a message box over it keeps its own keys.
TEST(Dialog, EnterAndEscDoNothingWhileAMessageBoxKeepsThem) {
  constexpr int kOk = 1;
  constexpr int kCancel = 2;
  const DialogTemplate with_ok_and_cancel{
      902,
      DialogKind::kModal,
      263,
      166,
      "Modal",
      false,
      {{ControlKind::kEdit, kEdit, {10, 10, 100, 14}, "", style::kBorder},
       {ControlKind::kComboBox, kCombo, {10, 30, 100, 60}, ""},
       {ControlKind::kPushButton, kOk, {120, 10, 50, 14}, "OK"},
       {ControlKind::kPushButton, kCancel, {120, 30, 50, 14}, "Cancel"}}};
  Dialog dialog(with_ok_and_cancel);
  ModalResponder responder([&](Dialog& running) {
    auto& edit = running.Control<Edit>(kEdit);
    int returns = 0;
    QObject::connect(&edit, &QLineEdit::returnPressed, [&] { ++returns; });
    int clicks = 0;
    for (int id : {kOk, kCancel})
      QObject::connect(&running.Control<PushButton>(id), &QPushButton::clicked, [&] { ++clicks; });
    // Keys are sent to the edit, the OK button, the combo box and the bare window, so that no
    // target turns Enter or Esc into an action.
    QWidget* const targets[] = {&edit, &running.Control<PushButton>(kOk),
                                &running.Control<ComboBox>(kCombo), running.window()};
    for (QWidget* target : targets) {
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        ui_driver::PressKey(target, key);
        ui_driver::ProcessEvents();
      }
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(returns, 0);
    EXPECT_TRUE(running.IsVisible());

    // This is queued before the message box opens, so it runs inside the box's own loop. It waits
    // for the box and presses Esc, which the Yes/No box turns into No.
    QTimer::singleShot(0, [] {
      const auto box = [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); };
      ASSERT_TRUE(QTest::qWaitFor([&] { return box() != nullptr; }));
      QTest::keyClick(box(), Qt::Key_Escape);
    });
    EXPECT_EQ(
        ShowMessageBox(&running, "Go on?", "Modal", MessageButtons::kYesNo, MessageIcon::kQuestion),
        kIdNo);
    running.EndDialog(kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), kIdOk);
}

TEST(Dialog, ClickOnAButtonRunsItsHandler) {
  CountingDialog dialog(kPageTemplate);
  dialog.Create(nullptr);
  dialog.Show();
  ui_driver::Click(&dialog.Control<PushButton>(kButton));
  EXPECT_EQ(dialog.clicks, 1);
}

// From 100,100, a drag by 30,20 on the surface gives 130,120, and a drag by -10,5 on the group box
// gives 120,125. A drag that starts on the button leaves the window where it was.
TEST(Dialog, PressOnTheSurfaceOrAGroupBoxDragsTheWindow) {
  CountingDialog dialog(kPageTemplate);
  dialog.Create(nullptr);
  dialog.Show();
  QWidget* window = dialog.window();
  window->move(100, 100);
  ui_driver::Drag(window, QPoint(400, 300), QPoint(30, 20));
  EXPECT_EQ(window->pos(), QPoint(130, 120));
  const QPoint on_group = ui_driver::InWindow(&dialog.Control<GroupBox>(kGroup), QPoint(250, 12));
  ui_driver::Drag(window, on_group, QPoint(-10, 5));
  EXPECT_EQ(window->pos(), QPoint(120, 125));
  const QPoint on_button =
      ui_driver::InWindow(&dialog.Control<PushButton>(kButton), QPoint(10, 10));
  ui_driver::Drag(window, on_button, QPoint(50, 50));
  EXPECT_EQ(window->pos(), QPoint(120, 125)) << "a button takes its own presses";
}

// Clicking a checked radio button leaves it checked. Clicking "B" clears only "A", its group
// partner, and "Alone" stays checked.
TEST(Dialog, RadioButtonsClearOnlyTheirGroup) {
  CountingDialog dialog(kPageTemplate);
  dialog.Create(nullptr);
  dialog.Show();
  auto& alone = dialog.Control<RadioButton>(kRadioAlone);
  auto& pair_a = dialog.Control<RadioButton>(kRadioPairA);
  auto& pair_b = dialog.Control<RadioButton>(kRadioPairB);
  ui_driver::Click(&alone);
  EXPECT_TRUE(alone.IsChecked());
  ui_driver::Click(&alone);
  EXPECT_TRUE(alone.IsChecked()) << "a second click leaves a radio button checked";
  ui_driver::Click(&pair_a);
  EXPECT_TRUE(alone.IsChecked()) << "a group of one is cleared by the page, not by others";
  ui_driver::Click(&pair_b);
  EXPECT_FALSE(pair_a.IsChecked());
  EXPECT_TRUE(pair_b.IsChecked());
}

// The inner dialog runs from the outer dialog's responder; when the responder is called for the
// inner one, it posts quit. Both nested loops must then return kIdQuit.
TEST(Dialog, PostQuitEndsEveryRunningModalLoop) {
  CountingDialog outer(kModalTemplate);
  CountingDialog inner(kModalTemplate, &outer);
  int inner_result = 0;
  ModalResponder responder([&](Dialog& running) {
    if (&running == &outer) {
      inner_result = inner.DoModal();
    } else {
      PostQuit();
    }
  });
  EXPECT_EQ(outer.DoModal(), kIdQuit);
  EXPECT_EQ(inner_result, kIdQuit);
}

}  // namespace
}  // namespace platform
