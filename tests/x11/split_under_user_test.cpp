// The built program on a real X display with a window manager, used while a
// split runs as an impatient user would: Stop answered No, then Stop left open
// until the job has ended, the window closed mid-job, Stop answered Yes. The
// program must stay responsive throughout and every file it wrote be sound.
// Screenshots land in $PSTSPLIT_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/dialog_units.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/results_template.h"
#include "res/templates/split_option_template.h"
#include "support/nameless_files.h"
#include "support/pffinfo_reading.h"
#include "support/run_program.h"
#include "support/test_paths.h"
#include "x11/x_session.h"

namespace {

namespace fs = std::filesystem;
using x11_test::WaitUntil;
using x11_test::XWindow;

const QString kTitle = "Tarvix PST Split x86 v17.0";

// The centre of a control, in pixels of its dialog's client area.
QPoint CentreOf(const platform::DialogTemplate& dialog, int id) {
  for (const platform::ControlTemplate& control : dialog.controls)
    if (control.id == id) return platform::DialogUnitsToPixels(control.rect).center();
  ADD_FAILURE() << "no control " << id;
  return {};
}

class SplitUnderUser : public testing::Test {
 protected:
  void SetUp() override {
    if (!x_.started()) GTEST_SKIP() << "no X server could be started (Xvfb)";
    // Large enough that the job still runs while the user acts.
    ASSERT_EQ(testing_support::RunProgram({PSTSPLIT_GENERATE_PST, source_.string(), "--size",
                                           "400000000", "--folders", "2"})
                  .exit_code,
              0);
    fs::create_directories(destination_);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", x_.display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("HOME", QString::fromStdString(temp_.path().string()));
    environment.insert("PSTSPLIT_PROFILES_FILE",
                       QString::fromStdString((temp_.path() / "profiles").string()));
    program_.setProcessEnvironment(environment);
    program_.start(PSTSPLIT_PROGRAM_UNDER_TEST, {});
    ASSERT_TRUE(program_.waitForStarted());
    ASSERT_TRUE(WaitUntil([&] { return Pages().size() == 1; })) << "the main page did not show";
  }

  void TearDown() override {
    if (program_.state() != QProcess::NotRunning) {
      program_.kill();
      program_.waitForFinished();
    }
  }

  // The wizard's pages (all the size of the main page).
  std::vector<XWindow> Pages() const {
    std::vector<XWindow> pages;
    for (const XWindow& window : x_.VisibleWindows(kTitle))
      if (window.width == kPageSize.width() && window.height == kPageSize.height())
        pages.push_back(window);
    return pages;
  }
  XWindow Page() const { return Pages().back(); }
  // The one visible window that is not a page: a message box or the results.
  std::optional<XWindow> Box() const {
    for (const XWindow& window : x_.VisibleWindows(kTitle))
      if (window.width != kPageSize.width() || window.height != kPageSize.height()) return window;
    return std::nullopt;
  }
  bool BoxShown() const { return Box().has_value(); }

  void ClickControl(const platform::DialogTemplate& dialog, int id) {
    const QPoint at = CentreOf(dialog, id);
    x_.Click(Page(), at.x(), at.y());
  }
  // Clicks `id` on the shown page and waits for the page that follows.
  void Next(const platform::DialogTemplate& dialog, int id) {
    const std::string before = Page().id;
    ClickControl(dialog, id);
    ASSERT_TRUE(WaitUntil([&] { return !Pages().empty() && Page().id != before; }));
  }

  // From the main page to a running split of the whole source into one file.
  void StartSplit(bool from_main_page) {
    if (from_main_page) {
      ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
      x_.Type(QString::fromStdString(source_.string()));
      Next(res::main_page::Template(), res::main_page::kNext);
    }
    Next(res::file_info::Template(), res::file_info::kNext);
    ClickControl(res::split_option::Template(), res::split_option::kSinglePst);
    Next(res::split_option::Template(), res::split_option::kNext);
    ClickControl(res::output_option::Template(), res::output_option::kDestination);
    x_.Type(QString::fromStdString(destination_.string()));
    ClickControl(res::output_option::Template(), res::output_option::kAddToProfile);
    ClickControl(res::output_option::Template(), res::output_option::kSplit);
    ASSERT_TRUE(WaitUntil([&] { return NewestFileSize() > 0; })) << "the job did not start";
  }

  // The file the last job is writing, or empty.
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

  void Shot(const char* name) const {
    const QString dir = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
    if (!dir.isEmpty()) x_.Screenshot(fs::path(dir.toStdString()) / name);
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

  const QSize kPageSize = platform::DialogUnitsToPixels({0, 0, 460, 283}).size();
  x11_test::XSession x_;
  testing_support::TempDir temp_;
  fs::path source_ = temp_.path() / "big.pst";
  fs::path destination_ = temp_.path() / "out";
  QProcess program_;
};

TEST_F(SplitUnderUser, StopAndCloseDuringSplitsLeaveAResponsiveProgramAndSoundFiles) {
  // 1. Stop answered No: the job goes on.
  StartSplit(true);
  ClickStop();
  Shot("stop_question.png");
  ExpectBoxCentredOverPage();
  x_.Key("n");
  ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  const std::uintmax_t size_at_no = NewestFileSize();
  ASSERT_TRUE(WaitUntil([&] { return NewestFileSize() > size_at_no; })) << "the job went on";

  // 2. Stop left open until the job has ended: nothing opens over the question,
  //    the results come after the answer, and Next afterwards still works.
  ClickStop();
  std::uintmax_t last = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const std::uintmax_t now = NewestFileSize();
        const bool settled = now == last;
        last = now;
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return settled && NewestFileSize() == now;
      },
      180))
      << "the job did not end";
  Shot("stop_question_after_job_end.png");
  EXPECT_EQ(x_.VisibleWindows(kTitle).size(), 2u) << "only the page and its question";
  x_.Key("y");
  CloseResults();
  Next(res::main_page::Template(), res::main_page::kNext);  // the click that crashed

  // 3. The window closed mid-job: only the please-wait message; then Stop, Yes.
  StartSplit(false);
  x_.Key("alt+F4");  // the window manager's close, on the page that has the focus
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "no please-wait message";
  Shot("close_during_split.png");
  x_.Key("Return");
  ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  ClickStop();
  x_.Key("y");
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); }, 120));
  Shot("results_after_stop.png");
  CloseResults();

  // 4. Still responsive: Close asks, and Yes ends the program normally.
  ClickControl(res::main_page::Template(), res::main_page::kClose);
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "the program no longer answers";
  x_.Key("y");
  ASSERT_TRUE(program_.waitForFinished(30000));
  EXPECT_EQ(program_.exitStatus(), QProcess::NormalExit);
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
  EXPECT_EQ(files, 2);
}

// Enter, Esc and Tab as the desktop has them, and where boxes open.
TEST_F(SplitUnderUser, KeysPressTheDefaultAndCancelButtonsAndBoxesOpenOverThePage) {
  Shot("main_page.png");
  x_.Key("Return");  // Next with no path: the refusal
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "Enter did not press Next";
  ExpectBoxCentredOverPage();
  Shot("main_page_enter.png");
  x_.Key("Return");  // its OK
  ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  x_.Key("Escape");  // Close: the close question
  ASSERT_TRUE(WaitUntil([&] { return BoxShown(); })) << "Esc did not press Close";
  ExpectBoxCentredOverPage();
  x_.Key("n");
  ASSERT_TRUE(WaitUntil([&] { return !BoxShown(); }));
  EXPECT_EQ(program_.state(), QProcess::Running);

  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Type(QString::fromStdString(source_.string()));
  x_.Key("Return");
  ASSERT_TRUE(
      WaitUntil([&] { return !Pages().empty() && Pages().size() == 1 && Box() == std::nullopt; }));
  Next(res::file_info::Template(), res::file_info::kNext);
  x_.Key("Tab");
  Shot("split_option_page.png");
}

}  // namespace
