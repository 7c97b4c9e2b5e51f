#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include "platform/platform.h"
#include "res/templates/main_page_template.h"
#include "res/templates/password_template.h"
#include "source_opening_fixture.h"

namespace {

using testing_support::SamplePath;

// Saves a picture of the window when PSTSPLIT_SCREENSHOT_DIR names a folder, to look at.
void SaveScreenshot(const platform::Dialog& dialog, const QString& name) {
  const QString folder = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!folder.isEmpty()) dialog.window()->grab().save(folder + "/" + name + ".png");
}

using SourceOpeningLook = SourceOpening;

TEST_F(SourceOpeningLook, PagesOfAProtectedSourceRender) {
  const QString path = PathText(SamplePath("pst2john_2003_compressable-encryption_quickquick.pst"));
  TypeInto(page_.Control<platform::Edit>(res::main_page::kPathEdit), path);
  EXPECT_FALSE(page_.window()->grab().isNull());
  SaveScreenshot(page_, "main_page_with_path");

  platform::ModalResponder responder([](platform::Dialog& dialog) {
    TypeInto(dialog.Control<platform::Edit>(res::password::kPasswordEdit), "quick");
    EXPECT_FALSE(dialog.window()->grab().isNull());
    SaveScreenshot(dialog, "password_dialog");
    AnswerPasswords({"quickquick"})(dialog);
  });
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kNext));

  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  SaveScreenshot(*info, "file_info_page");
}

}  // namespace
