/*
 * Checks the password dialog that opening a protected store brings up, using the SourceOpening
 * fixture. Each test installs a ModalResponder whose callback runs while the dialog is modal. The
 * callback inspects or drives the dialog there and then ends it, usually through AnswerPasswords.
 * Only after that does OpenSource or OpenFixture return, and the test then checks the messages
 * shown, theApp's state and the page opened.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QTest>

#include "com/apartment.h"
#include "platform/platform.h"
#include "res/templates/main_template.h"
#include "res/templates/password_template.h"
#include "source_opening_fixture.h"

namespace {

using testing_support::FixturePath;

const char kProtectedStore[] = "protected_attachments";  // password "123456"

// Compares every pixel for exact equality with color and stops at the first match; an empty image
// gives false, and a blended pixel of a nearby colour does not count.
bool HasPixelOf(const QImage& image, QColor color) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixelColor(x, y) == color) return true;
  return false;
}

using PasswordDialog = SourceOpening;

TEST_F(PasswordDialog, ShowsThePathAsALinkToTheFile) {
  const QString path = PathText(FixturePath(kProtectedStore));
  // The callback runs while the dialog is modal, inside OpenSource below, so its expectations are
  // checked before the open finishes.
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    EXPECT_EQ(dialog.WindowText(), "Enter PST file password");
    EXPECT_EQ(TextOf(dialog, res::password::kPathLink), path);
    const QColor link = QApplication::palette().color(QPalette::Link);
    EXPECT_GT(link.lightness(), 150) << "readable on the dark surface";
    EXPECT_TRUE(HasPixelOf(dialog.window()->grab().toImage(), link))
        << "the link is painted in the style's link colour";
    ui_driver::Click(&dialog.Control<QWidget>(res::password::kPathLink));
    EXPECT_EQ(desktop_.shown_files(), QStringList{path});
    EXPECT_TRUE(dialog.IsVisible()) << "the link only shows the file";
    AnswerPasswords({"123456"})(dialog);
  });
  OpenSource(path);
  EXPECT_NE(ShownInfoPage(), nullptr);
}

TEST_F(PasswordDialog, HidePasswordMasksTheTypedText) {
  platform::ModalResponder responder([](platform::Dialog& dialog) {
    auto& edit = dialog.Control<platform::Edit>(res::password::kPasswordEdit);
    auto& hide = dialog.Control<platform::CheckBox>(res::password::kHidePassword);
    EXPECT_TRUE(hide.isChecked());
    EXPECT_TRUE(edit.IsPasswordMasked()) << "the field starts masked";
    ui_driver::Click(&hide);
    EXPECT_FALSE(edit.IsPasswordMasked());
    ui_driver::Click(&hide);
    EXPECT_TRUE(edit.IsPasswordMasked());
    // AnswerPasswords builds a callable that is applied to this dialog; called with no passwords
    // and true, it ends the dialog, which in the wrong-password test below leads to
    // kNoPasswordText being shown.
    AnswerPasswords({}, true)(dialog);
  });
  OpenFixture(kProtectedStore);
}

TEST_F(PasswordDialog, EnterInThePasswordFieldDoesNothingOkTakesThePassword) {
  platform::ModalResponder responder([](platform::Dialog& dialog) {
    auto& edit = dialog.Control<platform::Edit>(res::password::kPasswordEdit);
    TypeInto(edit, "123456");
    QTest::keyClick(&edit, Qt::Key_Return);
    // Lets any handling queued by the key press run before visibility is checked, so a
    // default-button press that arrives late would still be caught.
    ui_driver::ProcessEvents();
    EXPECT_TRUE(dialog.IsVisible()) << "Enter presses no OK";
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::password::kOk));
  });
  OpenFixture(kProtectedStore);
  EXPECT_TRUE(messages_.texts().empty());
  // No message was shown, and the password taken by OK is the one the application keeps.
  EXPECT_EQ(theApp.m_strPstPassword, "123456");
}

TEST_F(PasswordDialog, WrongPasswordKeepsTheDialogAndTheTypedText) {
  platform::ModalResponder responder([](platform::Dialog& dialog) {
    auto& edit = dialog.Control<platform::Edit>(res::password::kPasswordEdit);
    TypeInto(edit, "654321");
    ui_driver::Click(&dialog.Control<platform::PushButton>(res::password::kOk));
    EXPECT_TRUE(dialog.IsVisible());
    EXPECT_EQ(edit.text(), "654321");
    AnswerPasswords({}, true)(dialog);
  });
  OpenFixture(kProtectedStore);
  // The order matters: the wrong-password message comes while the dialog is still up, the
  // no-password one after it has been ended.
  EXPECT_EQ(messages_.texts(), (std::vector<QString>{kWrongPasswordText, kNoPasswordText}));
}

TEST_F(PasswordDialog, RunsWhileTheLoadIsBusyAndShowsItsWaitText) {
  platform::ModalResponder responder([this](platform::Dialog& dialog) {
    // Checked from inside the modal loop: the load counts as busy (1) and shows its wait text
    // until the dialog is answered, and both are back to idle afterwards.
    EXPECT_EQ(theApp.IsBusy(), 1);
    EXPECT_TRUE(page_.Control<platform::StaticText>(res::main_page::kWaitText).IsShown());
    EXPECT_EQ(dialog.owner(), &page_) << "it belongs to the main window";
    AnswerPasswords({"123456"})(dialog);
  });
  OpenFixture(kProtectedStore);
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(page_.Control<platform::StaticText>(res::main_page::kWaitText).IsShown());
}

// The dialog takes a password also when its own try fails for another reason than the
// password; the main page's second opening then meets that failure and says so.
TEST_F(PasswordDialog, OtherFailureOfItsTryIsLeftToTheMainPagesOpening) {
  const auto copy = temp_.path() / "protected.pst";
  testing_support::WriteFixture(kProtectedStore, copy);
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    // Deleting the copy while the dialog waits makes its own try fail for a reason other than the
    // password.
    std::filesystem::remove(copy);
    AnswerPasswords({"123456"})(dialog);
    EXPECT_FALSE(dialog.IsVisible());
  });
  OpenSource(PathText(copy));
  // Exactly one message, naming the copied path, comes from the main page's second opening; the
  // busy state is cleared and COM is left uninitialized even on this path.
  ASSERT_EQ(messages_.texts().size(), 1u);
  EXPECT_TRUE(messages_.texts().front().contains(PathText(copy)))
      << messages_.texts().front().toStdString();
  EXPECT_EQ(ShownInfoPage(), nullptr);
  EXPECT_EQ(theApp.IsBusy(), 0);
  EXPECT_FALSE(com::IsInitialized());
}

}  // namespace
