#include <gtest/gtest.h>

#include <QApplication>

// The user-interface tests need one application object for the whole run, on the offscreen
// platform also when started outside ctest (test discovery runs the program directly).
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
