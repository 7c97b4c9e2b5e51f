#include "component/folder_by_path.h"

#include "component/folder_object.h"
#include "component/text_compare.h"

namespace component {
namespace {

constexpr char16_t kSeparator = u'\\';

// `rest` names a folder below `folder`: its child's name, then nothing or a
// backslash and more. Every step consumes at least one character, so a damaged
// tree cannot make it loop.
std::optional<FoundFolder> FindBelow(OpenStore& store, const FoundFolder& folder,
                                     std::u16string_view rest) {
  if (rest.empty()) return folder;
  for (const pst::Nid child : store.Subfolders(folder.folder)) {
    const std::u16string& name = store.FolderName(child);
    if (name.size() > rest.size() || !EqualIgnoringCase(rest.substr(0, name.size()), name))
      continue;
    const FoundFolder found_child{child, SubfolderPath(folder.path, name)};
    if (name.size() == rest.size()) return found_child;
    if (rest[name.size()] != kSeparator) continue;
    if (auto found = FindBelow(store, found_child, rest.substr(name.size() + 1))) return found;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FoundFolder> FindFolderByPath(OpenStore& store, std::u16string_view path) {
  const FoundFolder root{store.store->root_folder(), RootFolderPath(store)};
  if (path.size() < root.path.size() ||
      !EqualIgnoringCase(path.substr(0, root.path.size()), root.path))
    return std::nullopt;
  const std::u16string_view rest = path.substr(root.path.size());
  if (rest.empty()) return root;
  if (rest.front() != kSeparator) return std::nullopt;
  return FindBelow(store, root, rest.substr(1));
}

}  // namespace component
