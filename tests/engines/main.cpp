#include <time.h>

#include <gtest/gtest.h>

#include <QApplication>

#include "component/store_component.h"
#include "platform/visual_style.h"
#include "res/resources.h"

// The engine tests run the engines on their page, so they need one QApplication;
// dates are compared in UTC so that the samples' times read the same everywhere.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  tzset();
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvix PST Split x86 v17.0"));
  res::InitResources();
  platform::ApplyVisualStyle(application);
  component::RegisterStoreComponent();
  return RUN_ALL_TESTS();
}
