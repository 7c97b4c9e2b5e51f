#include "component/folder_by_path.h"

#include <array>

#include "component/folder_object.h"
#include "component/text_compare.h"

namespace component {
namespace {

constexpr char16_t kSeparator = u'\\';

using NameMatch = bool (*)(std::u16string_view name, std::u16string_view wanted);

bool SameSpelling(std::u16string_view name, std::u16string_view wanted) { return name == wanted; }

// Exact spellings are tried before those equal ignoring case.
constexpr std::array<NameMatch, 2> kExactFirst = {SameSpelling, EqualIgnoringCase};

// `rest` names a subfolder of `folder` (its name, possibly empty), then nothing
// or a backslash and more. Every step down consumes a separator, so a damaged
// tree cannot make it loop.
std::optional<FoundFolder> FindBelow(OpenStore& store, const FoundFolder& folder,
                                     std::u16string_view rest, NameMatch matches) {
  for (const pst::Nid child : store.Subfolders(folder.folder)) {
    const std::u16string& name = store.FolderName(child);
    if (name.size() > rest.size() || !matches(name, rest.substr(0, name.size()))) continue;
    const FoundFolder found_child{child, SubfolderPath(folder.path, name)};
    if (name.size() == rest.size()) return found_child;
    if (rest[name.size()] != kSeparator) continue;
    if (auto found = FindBelow(store, found_child, rest.substr(name.size() + 1), matches))
      return found;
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
  for (const NameMatch matches : kExactFirst)
    if (auto found = FindBelow(store, root, rest.substr(1), matches)) return found;
  return std::nullopt;
}

std::optional<pst::Nid> FindSubfolderByName(OpenStore& store, pst::Nid parent,
                                            std::u16string_view name) {
  for (const NameMatch matches : kExactFirst)
    for (const pst::Nid subfolder : store.Subfolders(parent))
      if (matches(store.FolderName(subfolder), name)) return subfolder;
  return std::nullopt;
}

}  // namespace component
