#include <gtest/gtest.h>

#include <QApplication>

#include "platform/visual_style.h"

// Platform tests need one QApplication for the whole run, styled as the program is.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program at build time, outside ctest's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  platform::ApplyVisualStyle(application);
  return RUN_ALL_TESTS();
}
