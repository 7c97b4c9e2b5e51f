#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "component/open_store.h"

namespace component {

struct FoundFolder {
  pst::Nid folder;
  std::u16string path;  // as the folder's own names spell it
};

// The folder at a full path as folder objects give it ("\\Store\Inbox\Work"),
// names compared ignoring letter case; nothing when there is none. A name may
// itself hold a backslash, so each level tries every subfolder whose name
// matches the path's next part.
std::optional<FoundFolder> FindFolderByPath(OpenStore& store, std::u16string_view path);

}  // namespace component
