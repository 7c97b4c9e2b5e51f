#include <gtest/gtest.h>

#include <QApplication>

#include "platform/visual_style.h"
#include "res/resources.h"

// Templates are measured in real dialogs: one QApplication, styled as the program is.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program at build time, outside ctest's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  res::InitResources();
  platform::ApplyVisualStyle(application);
  return RUN_ALL_TESTS();
}
