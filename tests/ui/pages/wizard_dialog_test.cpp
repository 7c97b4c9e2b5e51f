// The frame every page shares, seen across the wizard's pages.

#include "ui/pages/wizard_dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "app/help_addresses.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "split_wizard.h"
#include "support/fixture_catalog.h"
#include "ui/pages/file_info_page.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/results_dialog.h"
#include "ui/pages/split_option_page.h"
#include "ui/ui_driver.h"

namespace {

class WizardFrame : public SplitWizardTest {
 protected:
  // F1 with the keyboard focus on `control` of the shown page; the help page
  // opens once for it.
  void PressHelpKey(QWidget& control) {
    SCOPED_TRACE(control.metaObject()->className());
    ASSERT_TRUE(control.window()->isVisible());
    // Keys go to the window the person works in.
    control.window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(control.window()));
    const qsizetype before = desktop_.opened_addresses().size();
    ui_driver::PressKey(&control, Qt::Key_F1);
    EXPECT_EQ(desktop_.opened_addresses().size(), before + 1);
  }
};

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
  platform::ModalResponder responder([this](platform::Dialog& dialog) {
    PressHelpKey(dialog.Control<platform::ListView>(res::results::kFileList));
    dialog.EndDialog(platform::kIdOk);
  });
  results.DoModal();
  EXPECT_EQ(desktop_.opened_addresses(), QStringList{HelpPageAddress()});
}

}  // namespace
