#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/password_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "source_opening_fixture.h"
#include "ui/page_look.h"
#include "ui/pages/output_option_page.h"
#include "ui/pages/split_option_page.h"

namespace {

using testing_support::FixturePath;

// Saves a picture of the window when PSTSPLIT_SCREENSHOT_DIR names a folder, to look at.
void SaveScreenshot(const platform::Dialog& dialog, const QString& name) {
  const QString folder = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!folder.isEmpty()) dialog.window()->grab().save(folder + "/" + name + ".png");
}

using SourceOpeningLook = SourceOpening;

// A page's frame as drawn: the banner at the top, controls in place and whole.
void ExpectPageLook(const platform::Dialog& page) {
  page_look::ExpectControlsInsideAndApart(page);
  page_look::ExpectTextsWhole(page);
  page_look::ExpectImageAt(page_look::Drawn(page), platform::ResourceImage(res::kImageBanner),
                           QPoint(0, 0));
}

// Each page of opening a protected source, as drawn: controls in place and
// whole, the banner on the pages, the typed path shown, the password masked.
TEST_F(SourceOpeningLook, PagesOfAProtectedSourceLookAsDesigned) {
  const QString path = PathText(FixturePath("compressible_encryption"));
  auto& path_edit = page_.Control<platform::Edit>(res::main_page::kPathEdit);
  TypeInto(path_edit, path);
  SaveScreenshot(page_, "main_page_with_path");
  ExpectPageLook(page_);
  EXPECT_EQ(path_edit.displayText(), path);

  platform::ModalResponder responder([](platform::Dialog& dialog) {
    auto& password = dialog.Control<platform::Edit>(res::password::kPasswordEdit);
    TypeInto(password, "quick");
    SaveScreenshot(dialog, "password_dialog");
    page_look::ExpectControlsInsideAndApart(dialog);
    page_look::ExpectTextsWhole(dialog);
    EXPECT_TRUE(dialog.Control<platform::CheckBox>(res::password::kHidePassword).isChecked());
    EXPECT_EQ(password.displayText().size(), 5);
    EXPECT_FALSE(password.displayText().contains("quick"));
    AnswerPasswords({"quickquick"})(dialog);
  });
  ui_driver::Click(&page_.Control<platform::PushButton>(res::main_page::kNext));

  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  SaveScreenshot(*info, "file_info_page");
  ExpectPageLook(*info);
  EXPECT_EQ(TextOf(*info, res::file_info::kFileType), "UNICODE PST");
  EXPECT_EQ(TextOf(*info, res::file_info::kPathLink), path);
}

// The pages of a split and its results as drawn, the results made by the job's worker: the
// output folder shows as a link, and a click on it shows the folder in the file manager.
TEST_F(SourceOpeningLook, SplitPagesAndResultsLookAsDesigned) {
  OpenFixture("attach_and_inline");
  CPomtrixSingleFileInfoDlg* info = ShownInfoPage();
  ASSERT_NE(info, nullptr);
  ui_driver::Click(&info->Control<platform::PushButton>(res::file_info::kNext));
  CPomtrixPSTFileSplitOptionDlg* split = info->next_page();
  ASSERT_NE(split, nullptr);
  auto& tree = split->Control<platform::TreeView>(res::split_option::kFolderTree);
  tree.SetCheck(tree.FirstChild(nullptr), true);
  ui_driver::Click(&split->Control<platform::RadioButton>(res::split_option::kSinglePst));
  SaveScreenshot(*split, "split_option_page");
  ExpectPageLook(*split);

  ui_driver::Click(&split->Control<platform::PushButton>(res::split_option::kNext));
  CPomtrixRIZIduduDesPathDlg* output = split->output_page();
  ASSERT_NE(output, nullptr);
  ASSERT_TRUE(output->IsVisible());
  TypeInto(output->Control<platform::Edit>(res::output_option::kDestination),
           PathText(temp_.path()));
  SaveScreenshot(*output, "output_option_page");
  // Not apart: as designed, Show Password reaches a dialog unit under the button beside it.
  page_look::ExpectTextsWhole(*output);
  page_look::ExpectImageAt(page_look::Drawn(*output), platform::ResourceImage(res::kImageBanner),
                           QPoint(0, 0));

  bool results_shown = false;
  platform::ModalResponder responder([&](platform::Dialog& results) {
    results_shown = true;
    SaveScreenshot(results, "results_dialog");
    page_look::ExpectControlsInsideAndApart(results);
    page_look::ExpectTextsWhole(results);
    auto& link = results.Control<platform::StaticText>(res::results::kFolderLink);
    EXPECT_TRUE(link.text().startsWith(PathText(temp_.path()))) << link.text().toStdString();
    EXPECT_GT(
        page_look::PixelsOfColour(link.grab().toImage(), link.palette().color(QPalette::Link)), 20)
        << "the folder is drawn in the link colour";
    ui_driver::Click(&link);
    EXPECT_EQ(desktop_.shown_files(), QStringList{link.text()});
    results.EndDialog(platform::kIdOk);
  });
  ui_driver::Click(&output->Control<platform::PushButton>(res::output_option::kSplit));
  QElapsedTimer clock;
  clock.start();
  // The job ends by going back to the main page; serve the worker until it has.
  while (!(results_shown && page_.IsVisible()) && clock.elapsed() < 20000)
    ui_driver::ProcessEvents();
  EXPECT_TRUE(results_shown);
  EXPECT_TRUE(page_.IsVisible());
}

}  // namespace
