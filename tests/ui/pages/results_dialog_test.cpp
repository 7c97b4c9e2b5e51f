// The results dialog run modally as a job runs it, and driven from its modal loop.

#include "ui/pages/results_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QImage>
#include <QTest>
#include <QTreeWidget>

#include "platform/platform.h"
#include "res/resource_ids.h"
#include "res/templates/results_template.h"

namespace {

namespace ids = res::results;

// Sends the click to the dialog's native window at the point mapped into window coordinates, so it
// travels the same route as a real click instead of going straight to the widget.
void Click(QWidget& control, QPoint at) {
  QTest::mouseClick(control.window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                    control.mapTo(control.window(), at));
}

// Runs the dialog with `files` and hands it, running, to `drive`; OK ends it.
void RunResults(const QStringList& files, const std::function<void(platform::Dialog&)>& drive) {
  // SetOutputFiles gives the job folder and the files; that folder is what the folder-link test
  // expects the file manager to be shown.
  CPomtrixNewPSTFilesDlg results;
  results.SetOutputFiles("/out/SingleFldBased_Dec-11-2026(03-05-09-PM)/", files);
  platform::ModalResponder responder([&](platform::Dialog& dialog) {
    drive(dialog);
    auto& ok = dialog.Control<platform::PushButton>(ids::kOk);
    // Clicking OK after drive ends the modal loop; without it DoModal would not return.
    Click(ok, ok.rect().center());
  });
  EXPECT_EQ(results.DoModal(), platform::kIdOk);
}

TEST(ResultsDialog, ListsTheFilesInTheOrderMade) {
  // The names are not in alphabetical order, so the check proves the list keeps the order given
  // rather than sorting.
  const QStringList files{"/out/x/Sent Items.pst", "/out/x/Inbox.pst", "/out/x/A.pst"};
  RunResults(files, [&](platform::Dialog& dialog) {
    EXPECT_EQ(dialog.WindowText(), "Tarvix PST Split x86 v17.0");
    auto& list = dialog.Control<platform::ListView>(ids::kFileList);
    EXPECT_EQ(list.headerItem()->text(0), "PST File Name");
    ASSERT_EQ(list.ItemCount(), 3);
    for (int row = 0; row < 3; ++row) EXPECT_EQ(list.ItemText(row, 0), files[row]);
    // Saves a screenshot only when PSTSPLIT_SCREENSHOT_DIR is set; it checks nothing.
    const QString out = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
    if (!out.isEmpty()) dialog.window()->grab().save(out + "/results_dialog.png");
  });
}

// Each row starts with the new-file image, drawn where the row is.
TEST(ResultsDialog, EachFileShowsTheNewFileImage) {
  // Both sides are converted to ARGB32 so the QImage comparison below works on one format and
  // compares pixels.
  const QImage expected = platform::ResourceImage(res::kImageNewFile, QSize(16, 16))
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32);
  RunResults({"/out/x/Inbox.pst", "/out/x/Sent Items.pst"}, [&](platform::Dialog& dialog) {
    auto& list = dialog.Control<platform::ListView>(ids::kFileList);
    ASSERT_EQ(list.ItemCount(), 2);
    for (int row = 0; row < 2; ++row) {
      SCOPED_TRACE(row);
      const QImage icon = list.topLevelItem(row)->icon(0).pixmap(16, 16).toImage().convertToFormat(
          QImage::Format_ARGB32);
      EXPECT_EQ(icon, expected);
      // The band of the image, seen in the list itself at the row's start.
      const QRect at = list.visualItemRect(list.topLevelItem(row));
      // The row's rectangle is grabbed from the viewport, and its first 40 columns, or fewer in a
      // narrower grab, are searched for a pixel of exactly that colour.
      const QImage seen = list.viewport()->grab(at).toImage();
      bool band_drawn = false;
      for (int y = 0; y < seen.height(); ++y)
        for (int x = 0; x < std::min(seen.width(), 40); ++x)
          band_drawn = band_drawn || seen.pixelColor(x, y) == QColor(0x1a, 0x5f, 0xb4);
      EXPECT_TRUE(band_drawn);
    }
  });
}

// The heading says how the job ended: only a complete job reads as a success.
TEST(ResultsDialog, HeadingTellsHowTheJobEnded) {
  const QString where = " The new PST file(s) made are saved to the following location:";
  struct Row {
    const char* name;
    engines::JobOutcome outcome;
    QString heading;
  };
  // Traced from the rows: a total of -1 drops the "of the N" part, and only the first row, {false,
  // false, 11, 11, 0}, gets the success wording. Every other heading ends with where, whose
  // leading space separates it from the sentence before.
  const Row rows[] = {
      {"Complete",
       {false, false, 11, 11, 0},
       "The PST Split process has been completed successfully. The new PST file(s) are saved to "
       "the following location:"},
      {"Stopped",
       {true, false, 3, 11, 0},
       "The PST Split process was stopped. 3 of the 11 item(s) in the selected folders were "
       "copied." +
           where},
      {"StoppedNotCounted",
       {true, false, 3, -1, 0},
       "The PST Split process was stopped. 3 item(s) were copied." + where},
      {"FileNotMade",
       {false, true, 6, 11, 0},
       "The PST Split process ended early: a new PST file could not be made. 6 of the 11 item(s) "
       "in the selected folders were copied." +
           where},
      {"ItemsLost",
       {false, false, 9, 11, 2},
       "The PST Split process has ended, but 2 item(s) could not be copied." + where},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh dialog per row, so no outcome carries over from the previous row.
    CPomtrixNewPSTFilesDlg results;
    results.SetOutputFiles("/out/x/", {"/out/x/A.pst"});
    results.SetOutcome(row.outcome);
    platform::ModalResponder responder([&](platform::Dialog& dialog) {
      EXPECT_EQ(dialog.Control<platform::StaticText>(ids::kHeading).text(), row.heading);
      // Ends the dialog directly instead of through the OK button; DoModal's result is not checked
      // here.
      dialog.EndDialog(platform::kIdOk);
    });
    results.DoModal();
  }
}

TEST(ResultsDialog, NoFilesShowsTheHeadingOnly) {
  RunResults({}, [](platform::Dialog& dialog) {
    // With no files the list is empty, and the dialog still runs and is ended by OK.
    EXPECT_EQ(dialog.Control<platform::ListView>(ids::kFileList).ItemCount(), 0);
  });
}

TEST(ResultsDialog, FolderLinkShowsTheFolderInTheFileManager) {
  platform::DesktopRecorder desktop;
  RunResults({"/out/x/Inbox.pst"}, [](platform::Dialog& dialog) {
    auto& link = dialog.Control<platform::StaticText>(ids::kFolderLink);
    // Five pixels in and halfway down, so the click lands near the start of the link's label.
    Click(link, QPoint(5, link.height() / 2));
  });
  // The recorder, created before the dialog runs, must hold exactly the job folder given in
  // RunResults, trailing slash included.
  EXPECT_EQ(desktop.shown_files(), QStringList{"/out/SingleFldBased_Dec-11-2026(03-05-09-PM)/"});
}

}  // namespace
