#include "res/resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void InitEmbeddedResources() { Q_INIT_RESOURCE(resources); }

namespace res {

void InitResources() { InitEmbeddedResources(); }

}  // namespace res
