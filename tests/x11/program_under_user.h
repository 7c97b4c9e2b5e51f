#pragma once

// The built program on a real X display with a window manager, driven as a user drives it:
// the pages and boxes it shows, read back through the window manager. What would open in the
// browser or the file manager is logged instead (DesktopLog). Screenshots land in
// $PSTSPLIT_SCREENSHOT_DIR when it is set.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include "platform/dialog_template.h"
#include "support/test_paths.h"
#include "x11/x_session.h"

namespace x11_test {

// The rectangle of a control, in pixels of its dialog's client area.
QRect RectOf(const platform::DialogTemplate& dialog, int id);
inline QPoint CentreOf(const platform::DialogTemplate& dialog, int id) {
  return RectOf(dialog, id).center();
}

// The title of every window of the program.
inline const QString kTitle = QStringLiteral("Tarvix PST Split x86 v17.0");

class ProgramUnderUser : public testing::Test {
 protected:
  ProgramUnderUser();
  void SetUp() override;
  void TearDown() override;

  // Writes a generated source of about `bytes` in two folders.
  std::filesystem::path MakeSource(const char* name, const char* bytes) const;

  // The wizard's pages (all the size of the main page), oldest first.
  std::vector<XWindow> Pages() const;
  // The shown page (the newest); a failure and no window when none is shown.
  XWindow Page() const;
  // The one visible window that is not a page: a message box or a modal dialog.
  std::optional<XWindow> Box() const;
  bool BoxShown() const { return Box().has_value(); }

  void ClickControl(const platform::DialogTemplate& dialog, int id);
  // Clicks `id` on the shown page and waits for the page that follows.
  void Next(const platform::DialogTemplate& dialog, int id);
  // Types the path on the main page and goes on to the file-information page.
  void OpenSource(const std::filesystem::path& source);
  // From the file-information page, splits the whole source into one file under
  // destination_, adding it to a mail profile when asked.
  void SplitIntoOneFile(bool add_to_profile);
  // Presses a key in the shown box, or the shown page, once the window manager has given it
  // the focus: a key typed before that is lost.
  void PressInBox(const QString& key);
  void PressInPage(const QString& key);
  // Waits until the program has ended by itself.
  bool WaitForExit();

  // The lines logged so far: message boxes (with log_messages_) and desktop requests.
  QStringList MessageLog() const { return ReadLines(message_log_); }
  QStringList DesktopLog() const { return ReadLines(desktop_log_); }

  void Shot(const char* name) const;

  const QSize kPageSize;
  XSession x_;
  testing_support::TempDir temp_;
  std::filesystem::path destination_ = temp_.path() / "out";
  QProcess program_;
  // Set by a fixture before SetUp: message boxes are then answered (Yes to questions) and
  // logged, not shown.
  bool log_messages_ = false;

 private:
  static QStringList ReadLines(const std::filesystem::path& file);
  void PressWhenFocused(const std::function<std::optional<XWindow>()>& window, const QString& key);

  std::filesystem::path message_log_ = temp_.path() / "messages.log";
  std::filesystem::path desktop_log_ = temp_.path() / "desktop.log";
};

}  // namespace x11_test
