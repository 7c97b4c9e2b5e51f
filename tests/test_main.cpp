#include <gtest/gtest.h>

#include <time.h>

#ifdef PSTSPLIT_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

// The main of the test programs that need one Qt application object for the
// whole run (a QApplication where widgets are tested). What a suite needs
// beyond that it sets up in its own global test environment.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program at build time, outside ctest's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Dates are compared in UTC so that stored times read the same everywhere.
  qputenv("TZ", "UTC");
  tzset();
  TestApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
