#pragma once

#include "com/dispatch_ptr.h"
#include "component/open_store.h"

namespace component {

// The messages of a folder, numbered from 1 in the contents table's order.
com::DispatchPtr MakeItemsObject(StorePtr store, pst::Nid folder);

}  // namespace component
