#include "component/folder_by_path.h"

#include <array>

#include "component/folder_object.h"
#include "component/text_compare.h"

namespace component {
namespace {

constexpr char16_t kSeparator = u'\\';

// Exact spellings are tried before those equal ignoring case.
constexpr std::array<bool, 2> kExactFirst = {true, false};

bool NameMatches(std::u16string_view name, std::u16string_view wanted, bool exact) {
  return exact ? name == wanted : EqualIgnoringCase(name, wanted) && name != wanted;
}

// `rest` names a subfolder of `folder` (its name, possibly empty), then nothing
// or a backslash and more. Every step down consumes a separator, so a damaged
// tree cannot make it loop.
std::optional<FoundFolder> FindBelow(OpenStore& store, const FoundFolder& folder,
                                     std::u16string_view rest) {
  for (const bool exact : kExactFirst) {
    for (const pst::Nid child : store.Subfolders(folder.folder)) {
      const std::u16string& name = store.FolderName(child);
      if (name.size() > rest.size() || !NameMatches(name, rest.substr(0, name.size()), exact))
        continue;
      const FoundFolder found_child{child, SubfolderPath(folder.path, name)};
      if (name.size() == rest.size()) return found_child;
      if (rest[name.size()] != kSeparator) continue;
      if (auto found = FindBelow(store, found_child, rest.substr(name.size() + 1))) return found;
    }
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

std::optional<pst::Nid> FindSubfolderByName(OpenStore& store, pst::Nid parent,
                                            std::u16string_view name) {
  for (const bool exact : kExactFirst)
    for (const pst::Nid subfolder : store.Subfolders(parent))
      if (NameMatches(store.FolderName(subfolder), name, exact)) return subfolder;
  return std::nullopt;
}

}  // namespace component
