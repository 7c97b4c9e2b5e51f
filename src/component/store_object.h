#pragma once

#include "com/dispatch_ptr.h"
#include "component/open_store.h"

namespace component {

// One open PST file as a store object.
com::DispatchPtr MakeStoreObject(StorePtr store);

}  // namespace component
