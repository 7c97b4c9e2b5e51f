/*
 * Runs a private Xvfb server with openbox for one test and drives it by starting xdotool, xprop,
 * xwininfo and a screen grabber as short child processes whose DISPLAY is the session's display.
 * The constructor reads the display number Xvfb picks, then waits until the window manager
 * announces itself on the root window, and only then are calls on the session useful. Queries
 * parse the text the tools print, so window geometry and client origins come back as plain
 * numbers. The destructor ends openbox before Xvfb.
 */
#include "x11/x_session.h"

#include <cctype>
#include <chrono>
#include <sstream>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

namespace x11_test {
namespace {

// Runs a program with DISPLAY set; its standard output.
std::string Run(const QString& display, const QString& program, const QStringList& arguments) {
  // Waits up to 30 seconds. A program still running then is killed, and whatever output had
  // already arrived is returned. A program that never starts gives an empty string.
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display);
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
  if (!process.waitForFinished(30000)) process.kill();
  return process.readAllStandardOutput().toStdString();
}

// Starts a program of the session as a child of this process, its output discarded.
void StartChild(QProcess& child, const QString& display, const QString& program,
                const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Xvfb is started with an empty display because it is the server itself, so the inherited
  // environment is passed on as it is.
  if (!display.isEmpty()) environment.insert("DISPLAY", display);
  child.setProcessEnvironment(environment);
  // Only standard error goes to the null device here. Standard output stays readable, which Xvfb's
  // display number needs. Openbox's output is sent to the null device by its caller.
  child.setStandardErrorFile(QProcess::nullDevice());
  child.start(program, arguments);
}

// Asks the child to end, allows five seconds, then kills it and waits again. A child that is not
// running returns at once, so ending one that never started does nothing.
void End(QProcess& child) {
  if (child.state() == QProcess::NotRunning) return;
  child.terminate();
  if (!child.waitForFinished(5000)) {
    child.kill();
    child.waitForFinished();
  }
}

}  // namespace

XSession::XSession() {
  // Xvfb takes the first free display and names it: sessions started at once, by this
  // suite or another on the machine, never share a display.
  StartChild(xvfb_, QString(), "Xvfb",
             {"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
  // With -displayfd 1, Xvfb writes its display number and a newline to standard output once it is
  // ready. Reads are collected until that newline, and each wait allows 10 seconds. For example,
  // the output "3\n" gives the display ":3".
  QByteArray number;
  while (!number.contains('\n') && xvfb_.waitForReadyRead(10000))
    number += xvfb_.readAllStandardOutput();
  // Without the newline, display_ stays empty, so started() is false, and openbox is never
  // started.
  if (!number.contains('\n')) {
    End(xvfb_);
    return;
  }
  display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
  window_manager_.setStandardOutputFile(QProcess::nullDevice());
  StartChild(window_manager_, display_, "openbox", {});
  // Windows mapped before the manager runs would never be managed, and never get the focus.
  WaitUntil([&] {
    // xprop prints "window id" only once the manager has set this property on the root. The wait
    // uses the default 30 seconds, and its result is ignored: a manager that is late still lets
    // the constructor return.
    return Run(display_, "xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") !=
           std::string::npos;
  });
}

XSession::~XSession() {
  // Openbox is ended first, while its display still exists.
  End(window_manager_);
  End(xvfb_);
}

std::string XSession::Xdotool(const std::vector<std::string>& arguments) const {
  QStringList list;
  for (const std::string& argument : arguments) list << QString::fromStdString(argument);
  return Run(display_, "xdotool", list);
}

std::vector<XWindow> XSession::VisibleWindows(const QString& title) const {
  std::vector<XWindow> windows;
  std::istringstream ids(Xdotool(
      {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title).toStdString()}));
  for (std::string id; ids >> id;) {
    XWindow window{id};
    std::istringstream shell(Xdotool({"getwindowgeometry", "--shell", id}));
    // getwindowgeometry --shell prints KEY=VALUE lines. Keys other than these four are ignored,
    // and a key that is missing leaves its field at 0.
    for (std::string line; std::getline(shell, line);) {
      const auto equals = line.find('=');
      if (equals == std::string::npos) continue;
      const std::string key = line.substr(0, equals);
      const int value = std::atoi(line.c_str() + equals + 1);
      if (key == "X") window.x = value;
      if (key == "Y") window.y = value;
      if (key == "WIDTH") window.width = value;
      if (key == "HEIGHT") window.height = value;
    }
    windows.push_back(window);
  }
  return windows;
}

// The coordinates are relative to the window. The 200 ms pause lets the program handle the click
// before the test's next step.
void XSession::Click(const XWindow& window, int x, int y) const {
  Xdotool({"mousemove", "--window", window.id, std::to_string(x), std::to_string(y)});
  Xdotool({"click", "1"});
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

void XSession::DoubleClick(const XWindow& window, int x, int y) const {
  Xdotool({"mousemove", "--window", window.id, std::to_string(x), std::to_string(y)});
  // Both presses go in one xdotool run, 40 ms apart, so no process start falls between them. No
  // pause follows, unlike Click.
  Xdotool({"click", "--repeat", "2", "--delay", "40", "1"});
}

void XSession::Pointer(const std::vector<std::string>& commands) const { Xdotool(commands); }

void XSession::MoveMouse(int x, int y) const {
  // Screen coordinates, not relative to any window.
  Xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

std::pair<int, int> XSession::ClientOrigin(const XWindow& window) const {
  // Starts from the place VisibleWindows reported, so if xwininfo prints nothing that place is
  // returned. Lines such as "Absolute upper-left X:  105" replace it.
  std::pair<int, int> origin{window.x, window.y};
  std::istringstream info(Run(display_, "xwininfo", {"-id", QString::fromStdString(window.id)}));
  for (std::string line; std::getline(info, line);) {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    const int value = std::atoi(line.c_str() + colon + 1);
    if (line.find("Absolute upper-left X") != std::string::npos) origin.first = value;
    if (line.find("Absolute upper-left Y") != std::string::npos) origin.second = value;
  }
  return origin;
}

std::string XSession::ActiveWindow() const {
  std::string id = Xdotool({"getactivewindow"});
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  return id;
}

void XSession::Type(const QString& text) const {
  // Waits 5 ms between keystrokes.
  Xdotool({"type", "--delay", "5", text.toStdString()});
}

void XSession::Key(const QString& key) const {
  Xdotool({"key", key.toStdString()});
  // Pauses 200 ms so the program acts on the key before the next one arrives.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

bool XSession::Screenshot(const std::filesystem::path& png) const {
  QProcess grab;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display_);
  grab.setProcessEnvironment(environment);
  // The grabbing program comes from a build-time macro and is given the PNG's path. It counts as a
  // success only if it finishes within 30 seconds with exit code 0.
  grab.start(PSTSPLIT_SCREEN_GRAB, {QString::fromStdString(png.string())});
  return grab.waitForFinished(30000) && grab.exitCode() == 0;
}

bool WaitUntil(const std::function<bool()>& done, int seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // The deadline is checked only after a failed poll. So `done` runs at least once even with 0
  // seconds, and a true result counts even when it comes late. With 5 seconds, that is about 100
  // polls at 50 ms each.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

}  // namespace x11_test
