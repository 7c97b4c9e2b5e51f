#include "component/store_component.h"
#include "support/before_tests.h"

// The engines reach the store component by its ProgID, as in the program.
static const bool kSetUp =
    testing_support::RunBeforeTests([] { component::RegisterStoreComponent(); });
