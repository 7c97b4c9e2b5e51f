#pragma once

// A real X display for one test: Xvfb with the openbox window manager, driven
// with xdotool as a user drives it (pointer and keyboard through XTEST).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>

namespace x11_test {

// A top-level window as the window manager placed it.
struct XWindow {
  std::string id;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class XSession {
 public:
  // Starts Xvfb and openbox; started() is false when that is not possible here.
  XSession();
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool started() const { return !display_.isEmpty(); }
  const QString& display() const { return display_; }

  // The visible windows whose title is `title`, oldest first.
  std::vector<XWindow> VisibleWindows(const QString& title) const;
  // Clicks at a point of `window`'s client area.
  void Click(const XWindow& window, int x, int y) const;
  // Clicks twice in quick succession at a point of `window`'s client area.
  void DoubleClick(const XWindow& window, int x, int y) const;
  // Runs xdotool's pointer commands in one go, so they follow each other as fast as the
  // server takes them: "mousedown 1", "mousemove_relative -- 40 30", "mouseup 1".
  void Pointer(const std::vector<std::string>& commands) const;
  // Moves the pointer to a point of the screen.
  void MoveMouse(int x, int y) const;
  // Where the window's client area starts on the screen (VisibleWindows gives a decorated
  // window's place shifted by its frame).
  std::pair<int, int> ClientOrigin(const XWindow& window) const;
  // The window that has the keyboard focus, as the window manager says.
  std::string ActiveWindow() const;
  // Types `text` into the window that has the keyboard focus.
  void Type(const QString& text) const;
  // Presses a key (xdotool's name: "Return", "Escape", "n", "alt+F4").
  void Key(const QString& key) const;
  // Saves the screen as a PNG.
  bool Screenshot(const std::filesystem::path& png) const;

 private:
  std::string Xdotool(const std::vector<std::string>& arguments) const;

  QString display_;
  QProcess xvfb_;
  QProcess window_manager_;
};

// Polls `done` every 50 ms for up to `seconds`.
bool WaitUntil(const std::function<bool()>& done, int seconds = 30);

}  // namespace x11_test
