#include <QApplication>

#include "platform/visual_style.h"
#include "support/before_tests.h"

// Platform tests run styled as the program is.
static const bool kSetUp = testing_support::RunBeforeTests(
    [] { platform::ApplyVisualStyle(*qobject_cast<QApplication*>(QCoreApplication::instance())); });
