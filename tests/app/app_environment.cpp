#include "res/resources.h"
#include "support/before_tests.h"

// Application tests run message boxes that show the program's images.
static const bool kSetUp = testing_support::RunBeforeTests([] { res::InitResources(); });
