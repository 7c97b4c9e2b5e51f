#include <QApplication>

#include "platform/visual_style.h"
#include "res/resources.h"
#include "support/before_tests.h"

// Templates are measured in real dialogs, styled as the program is.
static const bool kSetUp = testing_support::RunBeforeTests([] {
  res::InitResources();
  platform::ApplyVisualStyle(*qobject_cast<QApplication*>(QCoreApplication::instance()));
});
