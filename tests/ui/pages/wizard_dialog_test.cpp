// The frame every page shares, seen across the wizard's pages.

#include "ui/pages/wizard_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QTest>

#include "app/help_addresses.h"
#include "res/templates/about_template.h"
#include "res/templates/date_range_template.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/password_template.h"
#include "res/templates/results_template.h"
#include "res/templates/sender_template.h"
#include "res/templates/size_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "ui/pages/about_dialog.h"
#include "ui/pages/date_range_page.h"
#include "ui/pages/file_info_page.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/results_dialog.h"
#include "ui/pages/sender_page.h"
#include "ui/pages/size_page.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

// WizardFrame adds keyboard checks to the split wizard fixture. Each check counts clicks, message
// requests and desktop openings before and after its own key presses. Only the difference is
// compared, so anything earlier steps of the same test opened or asked does not count.
class WizardFrame : public SplitWizardTest {
 protected:
  // F1 with the keyboard focus on `control` of the shown page; the help page
  // opens once for it.
  void PressHelpKey(QWidget& control) {
    SCOPED_TRACE(control.metaObject()->className());
    ASSERT_TRUE(control.window()->isVisible());
    // Keys go to the window the person works in.
    control.window()->activateWindow();
    // The wait fails the check instead of pressing into a window that is not yet active, where the
    // key would land elsewhere and the count would stay unchanged.
    ASSERT_TRUE(QTest::qWaitForWindowActive(control.window()));
    // Exactly one new address must follow the press. For example, 2 opened before means 3 after; a
    // press that opened nothing, or opened two, fails.
    const qsizetype before = desktop_.opened_addresses().size();
    ui_driver::PressKey(&control, Qt::Key_F1);
    EXPECT_EQ(desktop_.opened_addresses().size(), before + 1);
  }

  // Enter and Esc, with the keyboard focus on each control of the shown dialog and on the
  // dialog itself: no button of it is pressed, nothing is asked or opened, the dialog stays.
  void ExpectEnterAndEscDoNothing(platform::Dialog& dialog) {
    SCOPED_TRACE(dialog.dialog_template().id);
    QWidget* window = dialog.window();
    ASSERT_TRUE(window->isVisible());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QObject counting;  // the counters go with it
    int clicks = 0;
    // Every button is watched, hidden or shown. Each connection has `counting` as its context
    // object, so the lambda capturing the local `clicks` is disconnected when this function
    // returns.
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
      QObject::connect(button, &QAbstractButton::clicked, &counting, [&] { ++clicks; });
    // The window comes first, so a key with no control focused is tried too. After it come only
    // the controls that can take focus and are visible and enabled, since the others would not
    // receive the key.
    std::vector<QWidget*> targets{window};
    for (QWidget* control : window->findChildren<QWidget*>())
      if (control->focusPolicy() != Qt::NoFocus && control->isVisible() && control->isEnabled())
        targets.push_back(control);
    const std::size_t messages = messages_.requests().size();
    // Addresses and shown files are summed, so opening either one counts as an opening.
    const qsizetype opened = desktop_.opened_addresses().size() + desktop_.shown_files().size();
    for (QWidget* target : targets) {
      // Return (main keyboard), Enter (keypad) and Escape are each pressed on every target. Events
      // are processed after each press, so a posted call or deferred delete caused by that key
      // takes effect before the next press.
      for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        ui_driver::PressKey(target, key);
        ui_driver::ProcessEvents();
      }
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(messages_.requests().size(), messages);
    EXPECT_EQ(desktop_.opened_addresses().size() + desktop_.shown_files().size(), opened);
    // A key that closed the dialog without a button click would pass the click count, so the
    // dialog must still be visible.
    EXPECT_TRUE(dialog.IsVisible());
  }

  // Checks the keys on a modal dialog as it runs, then ends it with `end`.
  void ExpectEnterAndEscDoNothingIn(platform::Dialog& modal,
                                    const std::function<void(platform::Dialog&)>& end) {
    // DoModal blocks, so the checks run inside the responder while the modal loop is live. `end`
    // is what finishes the dialog and lets DoModal return.
    platform::ModalResponder responder([&](platform::Dialog& running) {
      ExpectEnterAndEscDoNothing(running);
      end(running);
    });
    modal.DoModal();
  }

  // Clicks a mode radio and Next on the split-option page, checks the keys on the page that
  // opens once it is idle, and goes Back.
  void ExpectEnterAndEscDoNothingOnModePage(CPomtrixPSTFileSplitOptionDlg& options, int radio,
                                            int back) {
    ui_driver::Click(&options.Control<platform::RadioButton>(radio));
    ui_driver::Click(&options.Control<platform::PushButton>(res::split_option::kNext));
    // Each mode radio maps to the page its Next leads to. Any other radio id leaves `page` null,
    // and the assertion ends the helper.
    platform::Dialog* page = nullptr;
    if (radio == res::split_option::kBySize) page = options.size_page();
    if (radio == res::split_option::kByDate) page = options.date_range_page();
    if (radio == res::split_option::kBySender) page = options.sender_page();
    if (radio == res::split_option::kSinglePst) page = options.output_page();
    ASSERT_NE(page, nullptr);
    if (radio == res::split_option::kBySender) {
      // The sender page keeps working after it opens, so its keys are checked only once m_bRunning
      // reads 0, within WaitFor's minute.
      ASSERT_TRUE(WaitFor([&] { return options.sender_page()->m_bRunning == 0; }));
    }
    ExpectEnterAndEscDoNothing(*page);
    // Back returns to the split-option page, so the next mode can be tried from it; the caller
    // passes the id of that page's own Back button.
    ui_driver::Click(&page->Control<platform::PushButton>(back));
    ASSERT_TRUE(options.IsVisible());
  }
};

TEST_F(WizardFrame, EnterAndEscDoNothingInAnyControlOfEveryDialog) {
  ExpectEnterAndEscDoNothing(main_page_);
  int password_asked = 0;
  // The protected fixture asks for a password while it is opened. The responder checks the keys on
  // the prompt before answering it, and the prompt must come exactly once.
  platform::ModalResponder password([&](platform::Dialog& dialog) {
    ++password_asked;
    ExpectEnterAndEscDoNothing(dialog);
    ui_driver::TypeText(&dialog.Control<platform::Edit>(res::password::kPasswordEdit), "123456");
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::password::kOk));
  });
  auto& first_options = OpenFixtureSplitOptions("protected_attachments");
  EXPECT_EQ(password_asked, 1);
  CPomtrixSingleFileInfoDlg* info = main_page_.next_page();
  ASSERT_NE(info, nullptr);
  // Opening passed the file-information page without a pause, so going Back reaches it for its own
  // check. Next then leads on, and the options page is taken again from info->next_page().
  ui_driver::Click(&first_options.Control<platform::PushButton>(res::split_option::kBack));
  ExpectEnterAndEscDoNothing(*info);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  CPomtrixPSTFileSplitOptionDlg& options = *info->next_page();
  ExpectEnterAndEscDoNothing(options);

  ExpectEnterAndEscDoNothingOnModePage(options, res::split_option::kBySize, res::size::kBack);
  ExpectEnterAndEscDoNothingOnModePage(options, res::split_option::kByDate, res::date_range::kBack);
  ExpectEnterAndEscDoNothingOnModePage(options, res::split_option::kBySender, res::sender::kBack);
  ExpectEnterAndEscDoNothingOnModePage(options, res::split_option::kSinglePst,
                                       res::output_option::kBack);

  // The results and About dialogs are built on their own with no parent. The results one is given
  // one output file, so its list has a row that can take the focus.
  CPomtrixNewPSTFilesDlg results(nullptr);
  results.SetOutputFiles("/out/", {"/out/Inbox.pst"});
  ExpectEnterAndEscDoNothingIn(results, [](platform::Dialog& dialog) {
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::results::kOk));
  });
  CPomtrixAboutDlg about(nullptr);
  ExpectEnterAndEscDoNothingIn(about, [](platform::Dialog& dialog) {
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::about::kOk));
  });
  // No key anywhere in the walk, nor the password prompt, may have raised a message box.
  EXPECT_TRUE(messages_.requests().empty());
}

// F1 is pressed five times, each on a different focus: the main page's path edit, the folder tree,
// the destination edit, the output page's window itself, and the file-information page's Next.
// Each press must add the same help address.
TEST_F(WizardFrame, HelpKeyOpensTheHelpPageFromEveryPage) {
  PressHelpKey(main_page_.Control<platform::Edit>(res::main_page::kPathEdit));
  auto& options = OpenFixtureSplitOptions(testing_support::kMailbox);
  CPomtrixSingleFileInfoDlg* info = main_page_.next_page();
  ASSERT_NE(info, nullptr);
  PressHelpKey(options.Control<platform::TreeView>(res::split_option::kFolderTree));
  auto& output = ChooseMode(options, res::split_option::kSinglePst);
  PressHelpKey(output.Control<platform::Edit>(res::output_option::kDestination));
  PressHelpKey(*output.window());
  ui_driver::Click(&output.Control<platform::PushButton>(res::output_option::kBack));
  ui_driver::Click(&options.Control<platform::PushButton>(res::split_option::kBack));
  PressHelpKey(info->Control<platform::PushButton>(res::file_info::kNext));

  EXPECT_EQ(desktop_.opened_addresses(), QStringList(5, HelpPageAddress()));
  EXPECT_TRUE(messages_.requests().empty());
}

TEST_F(WizardFrame, HelpKeyOpensTheHelpPageFromAModalDialog) {
  CPomtrixNewPSTFilesDlg results(nullptr);
  results.SetOutputFiles("/out/", {"/out/Inbox.pst"});
  // The responder presses F1 inside the running dialog, then ends it with OK so DoModal returns.
  platform::ModalResponder responder([this](platform::Dialog& dialog) {
    PressHelpKey(dialog.Control<platform::ListView>(res::results::kFileList));
    dialog.EndDialog(platform::kIdOk);
  });
  results.DoModal();
  EXPECT_EQ(desktop_.opened_addresses(), QStringList{HelpPageAddress()});
}

}  // namespace
