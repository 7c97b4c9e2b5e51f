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
// names compared ignoring letter case; nothing when there is none. Siblings
// may differ in case only (other writers than Outlook make them), so a folder
// whose path is spelt exactly as asked wins. A name may be empty ("\\Store\"
// names it) or itself hold a backslash, so each level tries every subfolder
// whose name matches the path's next part, in the listing's order.
std::optional<FoundFolder> FindFolderByPath(OpenStore& store, std::u16string_view path);

// The subfolder of `parent` named `name`: the first spelt exactly so, else the
// first equal ignoring letter case; nothing when there is none.
std::optional<pst::Nid> FindSubfolderByName(OpenStore& store, pst::Nid parent,
                                            std::u16string_view name);

}  // namespace component
