// The built program on a real X display with a window manager, used while a
// split runs as an impatient user would: Stop answered No, then Stop left open
// until the job has ended, the window closed mid-job, Stop answered Yes. The
// program must stay responsive throughout and every file it wrote be sound.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog_units.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "support/nameless_files.h"
#include "support/pffinfo_reading.h"
#include "support/run_program.h"
#include "x11/program_under_user.h"

namespace {

namespace fs = std::filesystem;
using x11_test::CentreOf;
using x11_test::kTitle;
using x11_test::WaitUntil;
using x11_test::XWindow;

class SplitUnderUser : public x11_test::ProgramUnderUser {
 protected:
  void SetUp() override {
    ProgramUnderUser::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // Large enough that the job still runs while the user acts.
    source_ = MakeSource("big.pst", "400000000");
  }

  // From the main page to a running split of the whole source into one file.
  void StartSplit(bool from_main_page) {
    if (from_main_page) OpenSource(source_);
    SplitIntoOneFile(true);
    ASSERT_TRUE(WaitUntil([&] { return NewestFileSize() > 0; })) << "the job did not start";
  }

  // The file being written, which has no name until it is complete (seen
  // through the program), or the newest finished one.
  fs::path NewestFile() const {
    const auto being_written =
        testing_support::NamelessFiles(static_cast<pid_t>(program_.processId()), destination_);
    if (!being_written.empty()) return being_written.back();
    fs::path newest;
    for (const auto& entry : fs::recursive_directory_iterator(destination_))
      if (entry.path().filename().string().find(".pst") != std::string::npos &&
          (newest.empty() || fs::last_write_time(entry) > fs::last_write_time(newest)))
        newest = entry.path();
    return newest;
  }
  std::uintmax_t NewestFileSize() const {
    const fs::path file = NewestFile();
    std::error_code ignored;
    return file.empty() ? 0 : fs::file_size(file, ignored);
  }
  // The files the jobs have written to the end and given their own names.
  std::vector<fs::path> FinishedFiles() const {
    std::vector<fs::path> finished;
    for (const auto& entry : fs::recursive_directory_iterator(destination_))
      if (entry.path().extension() == ".pst" && !entry.path().filename().string().starts_with('.'))
        finished.push_back(entry.path());
    return finished;
  }
  // The items a PST file holds, as pstdump counts them.
  static int ItemsIn(const fs::path& pst) {
    const std::string out =
        testing_support::RunProgram(
            {std::string(PSTSPLIT_TOOLS_DIR) + "/pstdump", "--summary", pst.string()})
            .out;
    const std::size_t at = out.find("\nitems ");
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 7);
  }
  // The results dialog: the one box of its size.
  bool ResultsShown() const {
    const std::optional<XWindow> box = Box();
    return box.has_value() && box->width == kResultsSize.width() &&
           box->height == kResultsSize.height();
  }

  // Clicks Stop and waits for its question.
  void ClickStop() {
    ClickControl(res::output_option::Template(), res::output_option::kStop);
    ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "no Stop question";
  }

  // The shown box sits centred over the shown page, inside the screen; the
  // window manager's frame may shift it by its title bar.
  void ExpectBoxCentredOverPage() const {
    const std::optional<XWindow> box = Box();
    ASSERT_TRUE(box.has_value());
    const XWindow page = Page();
    const QPoint box_centre(box->x + box->width / 2, box->y + box->height / 2);
    const QPoint page_centre(page.x + page.width / 2, page.y + page.height / 2);
    EXPECT_LE(std::abs(box_centre.x() - page_centre.x()), 8) << "box at " << box->x;
    EXPECT_LE(std::abs(box_centre.y() - page_centre.y()), 50) << "box at " << box->y;
    EXPECT_GE(box->x, 0);
    EXPECT_GE(box->y, 0);
  }

  // Closes the results dialog with OK and waits for the main page.
  void CloseResults() {
    ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }, 120)) << "no results";
    ExpectBoxCentredOverPage();
    const QPoint ok = CentreOf(res::results::Template(), res::results::kOk);
    x_.Click(*Box(), ok.x(), ok.y());
    ASSERT_TRUE(WaitUntil([&] { return !BoxShown() && Pages().size() == 1; }));
  }

  const QSize kResultsSize = platform::DialogUnitsToPixels({0, 0, 312, 220}).size();
  fs::path source_;
};

TEST_F(SplitUnderUser, StopAndCloseDuringSplitsLeaveAResponsiveProgramAndSoundFiles) {
  // 1. Stop answered No: the job goes on to its end (which it may reach while the question
  //    is open) and copies every item.
  StartSplit(true);
  ClickStop();
  Shot("stop_question.png");
  ExpectBoxCentredOverPage();
  PressInBox("n");
  ASSERT_TRUE(WaitUntil([&] { return ResultsShown(); }, 180)) << "the job did not end";
  ASSERT_EQ(FinishedFiles().size(), 1u);
  EXPECT_EQ(ItemsIn(FinishedFiles()[0]), ItemsIn(source_)) << "the job went on";
  CloseResults();
  Next(res::main_page::Template(), res::main_page::kNext);

  // 2. Stop left open until the job has ended: nothing opens over the question,
  //    the results come after the answer, and Next afterwards still works.
  StartSplit(false);
  ClickStop();
  ASSERT_TRUE(WaitUntil([&] { return FinishedFiles().size() == 2; }, 180)) << "the job did not end";
  Shot("stop_question_after_job_end.png");
  EXPECT_EQ(x_.VisibleWindows(kTitle).size(), 2u) << "only the page and its question";
  PressInBox("y");
  CloseResults();
  Next(res::main_page::Template(), res::main_page::kNext);  // the click that crashed

  // 3. The window closed mid-job: only the please-wait message; then Stop, Yes.
  StartSplit(false);
  PressInPage("alt+F4");  // the window manager's close
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "no please-wait message";
  Shot("close_during_split.png");
  PressInBox("Return");  // a message box keeps its keys
  ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  ClickStop();
  PressInBox("y");
  ASSERT_TRUE(WaitUntil([&] { return ResultsShown(); }, 120));
  Shot("results_after_stop.png");
  CloseResults();

  // 4. Still responsive: Close asks, and Yes ends the program normally.
  ClickControl(res::main_page::Template(), res::main_page::kClose);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "the program no longer answers";
  PressInBox("y");
  ASSERT_TRUE(WaitForExit());
  EXPECT_EQ(program_.exitCode(), 0);

  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(destination_)) {
    if (entry.path().extension() != ".pst") continue;
    ++files;
    SCOPED_TRACE(entry.path().string());
    const auto check = testing_support::RunProgram(
        {std::string(PSTSPLIT_TOOLS_DIR) + "/pstdump", "--check", entry.path().string()});
    EXPECT_EQ(check.exit_code, 0) << check.out << check.err;
    EXPECT_NO_THROW(testing_support::ReadPffInfo(entry.path()));
  }
  EXPECT_EQ(files, 3);
}

}  // namespace
