#include "component/store_component.h"

#include "com/registry.h"
#include "component/session_object.h"
#include "contract/store_contract.h"

namespace component {

void RegisterStoreComponent() { com::RegisterClass(contract::kSessionProgId, MakeSessionObject); }

}  // namespace component
