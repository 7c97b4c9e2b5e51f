#include <gtest/gtest.h>

#include <QApplication>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/visual_style.h"
#include "res/resources.h"
#include "ui/pages/application_pages.h"

// UI tests need one QApplication for the whole run, styled as the program is.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Test discovery runs this program at build time, outside ctest's environment.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvix PST Split x86 v17.0"));
  res::InitResources();
  platform::ApplyVisualStyle(application);
  HandPagesTo(theApp);
  return RUN_ALL_TESTS();
}
