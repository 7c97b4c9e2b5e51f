/*
 * Folder objects answer their name, default message class, path and their items and subfolder
 * collections, and delete their folder through the store's Change. Each object carries its path
 * and hands it on to the subfolder collection it makes, so paths are built top down by
 * RootFolderPath and SubfolderPath rather than read back from the store.
 */
#include "component/folder_object.h"

#include "component/component_errors.h"
#include "component/component_object.h"
#include "component/folders_object.h"
#include "component/items_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::folder;

// "IPF.Appointment" gives "IPM.Appointment"; a folder without a class holds mail.
std::u16string DefaultMessageClass(const std::u16string& container_class) {
  // Example: "IPF.Contact" gives "IPM.Contact"; "ipf.Note" does not match the case-sensitive
  // prefix and gives "IPM.Note".
  constexpr std::u16string_view kFolderPrefix = u"IPF.";
  if (container_class.starts_with(kFolderPrefix))
    return u"IPM." + container_class.substr(kFolderPrefix.size());
  return u"IPM.Note";
}

class FolderObject : public ComponentObject {
 public:
  FolderObject(StorePtr store, pst::Nid folder, std::u16string path)
      : store_(std::move(store)), folder_(folder), path_(std::move(path)) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet) {
      // Every property takes no arguments; a get id outside the switch falls through to
      // NoSuchMember.
      args.Expect(0);
      switch (id) {
        case kName:
          return Variant::Bstr(store_->FolderName(folder_));
        case kDefaultMessageClass:
          return Variant::Bstr(DefaultMessageClass(store_->FolderClass(folder_)));
        case kItems:
          return Variant::Object(MakeItemsObject(store_, folder_));
        case kFolders:
          return Variant::Object(MakeFoldersObject(store_, folder_, path_));
        case kFolderPath:
          // The path given at construction, not rebuilt from the folder's current name.
          return Variant::Bstr(path_);
      }
    } else if (kind == CallKind::kMethod && id == kDelete) {
      args.Expect(0);
      Delete();
      return Variant();
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override { return store_->path; }

 private:
  void Delete() {
    // The root is the store's own top folder: a store cannot be without it.
    if (folder_ == store_->store->root_folder())
      throw Refusal(kStatusAccessDenied,
                    u"The top folder of " + Quoted(store_->path) + u" cannot be deleted.");
    // The callback gives back a Nid as Change's other callers do; here it is the deleted folder's
    // own.
    store_->Change([&](pst::Store& store) {
      store.DeleteFolder(folder_);
      return folder_;
    });
  }

  StorePtr store_;
  pst::Nid folder_;
  std::u16string path_;
};

}  // namespace

com::DispatchPtr MakeFolderObject(StorePtr store, pst::Nid folder, std::u16string path) {
  return com::MakeDispatch<FolderObject>(std::move(store), folder, std::move(path));
}

// Example: display name "Mail" gives "\\Mail".
std::u16string RootFolderPath(const OpenStore& store) { return u"\\\\" + store.display_name; }

std::u16string SubfolderPath(const std::u16string& parent_path, const std::u16string& name) {
  // Names are joined without escaping, so a name holding a backslash reads as two levels;
  // FindFolderByPath tries each split.
  return parent_path + u"\\" + name;
}

}  // namespace component
