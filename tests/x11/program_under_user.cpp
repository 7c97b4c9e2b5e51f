/*
 * Runs the built program as a separate process on an X display and drives it through the window
 * system. SetUp points its home, profiles file, single-instance lock and logs into the test's
 * temporary folder, starts it, and waits for the main page. Windows with the program's title are
 * told apart by size only: the main page's size marks a page, and any other size marks a box.
 * Clicks land at control centres taken from the dialog templates. Key presses wait until the
 * target window has the focus, and TearDown kills a program that is still running.
 */
#include "x11/program_under_user.h"

#include <QFile>
#include <QProcessEnvironment>

#include "platform/dialog_units.h"
#include "res/templates/file_info_template.h"
#include "res/templates/main_template.h"
#include "res/templates/output_option_template.h"
#include "res/templates/split_option_template.h"
#include "support/run_program.h"

namespace x11_test {

namespace fs = std::filesystem;

// An unknown id records a failure but still returns an empty rectangle, so the caller goes on and
// clicks at its centre rather than stopping.
QRect RectOf(const platform::DialogTemplate& dialog, int id) {
  for (const platform::ControlTemplate& control : dialog.controls)
    if (control.id == id) return platform::DialogUnitsToPixels(control.rect);
  ADD_FAILURE() << "no control " << id;
  return {};
}

// Every page has the main page's 460 by 283 dialog units. Converted to pixels once here, that size
// is what Pages and Box compare window sizes against.
ProgramUnderUser::ProgramUnderUser()
    : kPageSize(platform::DialogUnitsToPixels({0, 0, 460, 283}).size()) {}

void ProgramUnderUser::SetUp() {
  if (!x_.started()) GTEST_SKIP() << "no X server could be started (Xvfb)";
  fs::create_directories(destination_);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", x_.display());
  environment.insert("QT_QPA_PLATFORM", "xcb");
  // HOME is set to the temporary folder, so whatever the program writes under its home stays there
  // and is removed with it.
  environment.insert("HOME", QString::fromStdString(temp_.path().string()));
  environment.insert("PSTSPLIT_PROFILES_FILE",
                     QString::fromStdString((temp_.path() / "profiles").string()));
  environment.insert("PSTSPLIT_TEST_DESKTOP_LOG", QString::fromStdString(desktop_log_.string()));
  // The single-instance mark stays in the test's folder, away from other runs on the machine.
  environment.insert("PSTSPLIT_LOCK_DIR", QString::fromStdString(temp_.path().string()));
  // The program reads this variable only at start, so log_messages_ must be set before SetUp for
  // message boxes to be logged instead of shown.
  if (log_messages_)
    environment.insert("PSTSPLIT_TEST_MESSAGE_LOG", QString::fromStdString(message_log_.string()));
  program_.setProcessEnvironment(environment);
  program_.start(PSTSPLIT_PROGRAM_UNDER_TEST, {});
  ASSERT_TRUE(program_.waitForStarted());
  // Readiness means exactly one window with the title and the page size.
  ASSERT_TRUE(WaitUntil([&] { return Pages().size() == 1; })) << "the main page did not show";
}

void ProgramUnderUser::TearDown() {
  if (program_.state() != QProcess::NotRunning) {
    program_.kill();
    program_.waitForFinished();
  }
}

fs::path ProgramUnderUser::MakeSource(const char* name, const char* bytes) const {
  const fs::path source = temp_.path() / name;
  const auto made = testing_support::RunProgram(
      {PSTSPLIT_GENERATE_PST, source.string(), "--size", bytes, "--folders", "2"});
  EXPECT_EQ(made.exit_code, 0) << made.err;
  return source;
}

std::vector<XWindow> ProgramUnderUser::Pages() const {
  std::vector<XWindow> pages;
  // Page takes the last match as the shown page, so the result keeps the order VisibleWindows
  // returns.
  for (const XWindow& window : x_.VisibleWindows(kTitle))
    if (window.width == kPageSize.width() && window.height == kPageSize.height())
      pages.push_back(window);
  return pages;
}

XWindow ProgramUnderUser::Page() const {
  const std::vector<XWindow> pages = Pages();
  if (pages.empty()) {
    ADD_FAILURE() << "no page is shown";
    // With no page, the default XWindow is returned after the failure; its id then differs from
    // any real page.
    return {};
  }
  return pages.back();
}

std::optional<XWindow> ProgramUnderUser::Box() const {
  for (const XWindow& window : x_.VisibleWindows(kTitle))
    if (window.width != kPageSize.width() || window.height != kPageSize.height()) return window;
  return std::nullopt;
}

void ProgramUnderUser::ClickControl(const platform::DialogTemplate& dialog, int id) {
  // The point is relative to the shown page, so a control inside a box cannot be clicked this way.
  const QPoint at = CentreOf(dialog, id);
  x_.Click(Page(), at.x(), at.y());
}

void ProgramUnderUser::Next(const platform::DialogTemplate& dialog, int id) {
  // Waiting for a different newest page covers both a page opened on top and a page that replaces
  // this one.
  const std::string before = Page().id;
  ClickControl(dialog, id);
  ASSERT_TRUE(WaitUntil([&] { return !Pages().empty() && Page().id != before; }));
}

void ProgramUnderUser::OpenSource(const fs::path& source) {
  ClickControl(res::main_page::Template(), res::main_page::kPathEdit);
  x_.Type(QString::fromStdString(source.string()));
  Next(res::main_page::Template(), res::main_page::kNext);
}

void ProgramUnderUser::SplitIntoOneFile(bool add_to_profile) {
  Next(res::file_info::Template(), res::file_info::kNext);
  ClickControl(res::split_option::Template(), res::split_option::kSinglePst);
  Next(res::split_option::Template(), res::split_option::kNext);
  ClickControl(res::output_option::Template(), res::output_option::kDestination);
  x_.Type(QString::fromStdString(destination_.string()));
  if (add_to_profile)
    ClickControl(res::output_option::Template(), res::output_option::kAddToProfile);
  ClickControl(res::output_option::Template(), res::output_option::kSplit);
}

void ProgramUnderUser::PressInBox(const QString& key) {
  PressWhenFocused([&] { return Box(); }, key);
}

void ProgramUnderUser::PressInPage(const QString& key) {
  PressWhenFocused(
      [&]() -> std::optional<XWindow> {
        // An empty page list yields no window instead of Page's failure, so polling goes on while
        // pages are changing.
        if (Pages().empty()) return std::nullopt;
        return Page();
      },
      key);
}

void ProgramUnderUser::PressWhenFocused(const std::function<std::optional<XWindow>()>& window,
                                        const QString& key) {
  ASSERT_TRUE(WaitUntil([&] {
    const std::optional<XWindow> shown = window();
    return shown.has_value() && x_.ActiveWindow() == shown->id;
  })) << "the window never had the focus: "
      << x_.ActiveWindow() << " has it, not " << (window() ? window()->id : "none");
  x_.Key(key);
}

bool ProgramUnderUser::WaitForExit() {
  // A program that has already ended is not waited for; otherwise it gets 30 seconds. A crash
  // counts as not ending normally.
  if (program_.state() != QProcess::NotRunning && !program_.waitForFinished(30000)) return false;
  return program_.exitStatus() == QProcess::NormalExit;
}

QStringList ProgramUnderUser::ReadLines(const fs::path& file) {
  QFile log(QString::fromStdString(file.string()));
  // A log that has not been written yet reads as no lines, and empty lines are dropped.
  if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void ProgramUnderUser::Shot(const char* name) const {
  const QString dir = qEnvironmentVariable("PSTSPLIT_SCREENSHOT_DIR");
  if (!dir.isEmpty()) x_.Screenshot(fs::path(dir.toStdString()) / name);
}

}  // namespace x11_test
