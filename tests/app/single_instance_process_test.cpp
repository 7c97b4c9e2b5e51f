#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "platform/single_instance_marker.h"
#include "support/scoped_environment.h"
#include "support/test_paths.h"

namespace {

// The program's own marker name; the test runs the real program.
const std::u16string kMarkerName = u"Global\\{RIZIDUDU_TARVIX2017}";
constexpr int kTimeoutMs = 30000;

// Whether process `pid` holds the program's lock, read from the kernel's lock table, so
// probing takes no lock of its own that could confuse the program.
bool HoldsTheLock(qint64 pid) {
  struct stat lock_file;
  if (stat(platform::SingleInstanceLockPath(kMarkerName).c_str(), &lock_file) != 0) return false;
  QFile table(QStringLiteral("/proc/locks"));
  if (!table.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
  const QString inode_suffix = QStringLiteral(":%1").arg(lock_file.st_ino);
  for (const QByteArray& line : table.readAll().split('\n')) {
    const QStringList fields = QString::fromLatin1(line).simplified().split(' ');
    if (fields.size() >= 6 && fields[1] == QLatin1String("FLOCK") &&
        fields[4] == QString::number(pid) && fields[5].endsWith(inode_suffix))
      return true;
  }
  return false;
}

bool WaitUntilHoldsTheLock(const QProcess& program) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < kTimeoutMs) {
    if (HoldsTheLock(program.processId())) return true;
    if (program.state() != QProcess::Running) return false;
    QThread::msleep(20);
  }
  return false;
}

class SingleInstance : public testing::Test {
 protected:
  // Starts the tests' build of the program, its message boxes answered and logged to
  // `log_name`.
  void Start(QProcess& program, const QString& log_name) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PSTSPLIT_TEST_MESSAGE_LOG"), LogPath(log_name));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(PSTSPLIT_PROGRAM_UNDER_TEST), {});
    ASSERT_TRUE(program.waitForStarted(kTimeoutMs));
  }
  QString LogPath(const QString& log_name) const {
    return QString::fromStdString((temp_.path() / log_name.toStdString()).string());
  }
  QString Log(const QString& log_name) const {
    QFile log(LogPath(log_name));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }
  static void Stop(QProcess& program, bool crash) {
    if (program.state() == QProcess::NotRunning) return;
    if (crash)
      program.kill();
    else
      program.terminate();
    program.waitForFinished(kTimeoutMs);
  }

  testing_support::TempDir temp_;
  // The marks of this test's programs go in its own folder, not the machine's, which
  // other copies of the program share.
  testing_support::ScopedEnvironment lock_folder_{"PSTSPLIT_LOCK_DIR", temp_.path().string()};
};

// One test, as the program's mark is one per name: parallel tests would see each other.
TEST_F(SingleInstance, SecondIsRefusedWhileTheFirstRunsAndTheMarkGoesWithTheFirst) {
  for (const bool crash : {true, false}) {
    SCOPED_TRACE(crash ? "first ends by a crash" : "first ends normally");
    QProcess first;
    Start(first, "first.log");
    ASSERT_TRUE(WaitUntilHoldsTheLock(first)) << "the first instance did not start";

    QProcess second;
    Start(second, "second.log");
    ASSERT_TRUE(second.waitForFinished(kTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(Log("second.log"),
              QStringLiteral("Another instance of application is already running\n"));
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(HoldsTheLock(first.processId()));
    EXPECT_TRUE(Log("first.log").isEmpty());

    Stop(first, crash);
    QProcess next;
    Start(next, "next.log");
    EXPECT_TRUE(WaitUntilHoldsTheLock(next)) << "the new instance did not take over";
    EXPECT_TRUE(Log("next.log").isEmpty());
    Stop(next, false);
    QFile::remove(LogPath("second.log"));
  }
}

}  // namespace
