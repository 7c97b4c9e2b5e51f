#include <QApplication>

#include "app/pomtrix_tools_rizidudu_proj_app.h"
#include "platform/visual_style.h"
#include "res/resources.h"
#include "support/before_tests.h"
#include "ui/pages/application_pages.h"

// The pages run as in the program: its title, resources and style, and the
// application object knowing its pages.
static const bool kSetUp = testing_support::RunBeforeTests([] {
  QApplication::setApplicationDisplayName(QStringLiteral("Tarvix PST Split x86 v17.0"));
  res::InitResources();
  platform::ApplyVisualStyle(*qobject_cast<QApplication*>(QCoreApplication::instance()));
  HandPagesTo(theApp);
});
