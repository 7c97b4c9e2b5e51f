#pragma once

#include <string>

#include "com/dispatch_ptr.h"
#include "component/open_store.h"

namespace component {

// The subfolders of a folder, numbered from 1 in the hierarchy table's order.
com::DispatchPtr MakeFoldersObject(StorePtr store, pst::Nid parent, std::u16string parent_path);

}  // namespace component
