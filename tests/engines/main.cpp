#include <time.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "component/store_component.h"

// The engines run without a page, so without widgets; dates are compared in
// UTC so that the samples' times read the same everywhere.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  qputenv("TZ", "UTC");
  tzset();
  QCoreApplication application(argc, argv);
  component::RegisterStoreComponent();
  return RUN_ALL_TESTS();
}
