#include <gtest/gtest.h>

#include <QApplication>

#include "platform/visual_style.h"
#include "res/resources.h"

// Application tests run pages and message boxes, so they need a QApplication.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program at build time, outside ctest's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  res::InitResources();
  return RUN_ALL_TESTS();
}
