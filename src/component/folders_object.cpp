/*
 * A folder's subfolders as a collection: Item looks one up by name or by 1-based position, Count
 * sizes the store's subfolder list, and Add creates a folder through the store's Change. Each
 * folder object it hands out gets its path from the parent's path plus the folder's name, so paths
 * stay consistent down the tree.
 */
#include "component/folders_object.h"

#include <vector>

#include "component/component_object.h"
#include "component/folder_by_path.h"
#include "component/folder_listing.h"
#include "component/folder_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::folders;

constexpr std::u16string_view kMailFolderClass = u"IPF.Note";

class FoldersObject : public ComponentObject {
 public:
  FoldersObject(StorePtr store, pst::Nid parent, std::u16string parent_path)
      : store_(std::move(store)), parent_(parent), parent_path_(std::move(parent_path)) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet && id == kItem) {
      args.Expect(1);
      return Variant::Object(Item(args));
    }
    if (kind == CallKind::kGet && id == kCount) {
      args.Expect(0);
      // The count is narrowed to 32 bits for the I4 answer.
      return Variant::I4(static_cast<std::int32_t>(Subfolders().size()));
    }
    if (kind == CallKind::kMethod && id == kAdd) {
      args.Expect(2);
      // Both arguments must be passed; a second one left empty gives the mail folder class.
      return Variant::Object(Add(args.Text(0), args.OptionalText(1)));
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override { return store_->path; }

 private:
  const std::vector<pst::Nid>& Subfolders() { return store_->Subfolders(parent_); }

  com::DispatchPtr Item(const Arguments& args) {
    // A string key is a name; any other kind is read as an integer position, which EntryAt refuses
    // when it is out of range.
    if (args.at(0).type() == com::VarType::kBstr) return ItemByName(args.Text(0));
    return Folder(EntryAt(Subfolders(), args.Integer(0)));
  }

  // Nothing (a null object) when there is none, as collections answer a key
  // they do not hold: a split asks for every folder of the tree by name
  // before it makes it, so in a new file most lookups find nothing.
  com::DispatchPtr ItemByName(const std::u16string& name) {
    const std::optional<pst::Nid> found = FindSubfolderByName(*store_, parent_, name);
    return found ? Folder(*found) : nullptr;
  }

  com::DispatchPtr Add(const std::u16string& name, const std::optional<std::u16string>& type) {
    const pst::Nid folder = store_->Change([&](pst::Store& store) {
      // Example: Add("Work") with its type left empty makes an "IPF.Note" folder.
      return store.AddFolder(parent_, name, type.value_or(std::u16string(kMailFolderClass)));
    });
    // The path uses the name as asked, not one read back from the store.
    return MakeFolderObject(store_, folder, SubfolderPath(parent_path_, name));
  }

  com::DispatchPtr Folder(pst::Nid folder) {
    // Here the path comes from the name the store holds, which may differ in case from the key
    // FindSubfolderByName matched.
    return MakeFolderObject(store_, folder,
                            SubfolderPath(parent_path_, store_->FolderName(folder)));
  }

  StorePtr store_;
  pst::Nid parent_;
  std::u16string parent_path_;
};

}  // namespace

com::DispatchPtr MakeFoldersObject(StorePtr store, pst::Nid parent, std::u16string parent_path) {
  return com::MakeDispatch<FoldersObject>(std::move(store), parent, std::move(parent_path));
}

}  // namespace component
