#pragma once

#include <string>

#include "com/dispatch_ptr.h"
#include "component/open_store.h"

namespace component {

// A folder object of the store's visible tree, known by its full path.
com::DispatchPtr MakeFolderObject(StorePtr store, pst::Nid folder, std::u16string path);

// "\\" + display name: the path of a store's root folder.
std::u16string RootFolderPath(const OpenStore& store);
// A subfolder's path: its parent's, a backslash and its name.
std::u16string SubfolderPath(const std::u16string& parent_path, const std::u16string& name);

}  // namespace component
