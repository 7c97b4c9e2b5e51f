#include "component/store_component.h"

#include "com/registry.h"
#include "component/session_object.h"

namespace component {

void RegisterStoreComponent() { com::RegisterClass(kSessionProgId, MakeSessionObject); }

}  // namespace component
