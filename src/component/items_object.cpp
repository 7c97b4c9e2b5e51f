/*
 * A folder's messages as a collection: Item and Count go through a FolderListing kept per object,
 * so a walk by position reads the message list once until the store is written again. Add hands
 * back a new, unsaved message object.
 */
#include "component/items_object.h"

#include <string>

#include "component/component_object.h"
#include "component/folder_listing.h"
#include "component/message_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::items;

constexpr std::u16string_view kMailClass = u"IPM.Note";

class ItemsObject : public ComponentObject {
 public:
  ItemsObject(StorePtr store, pst::Nid folder) : store_(std::move(store)), folder_(folder) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet && id == kItem) {
      args.Expect(1);
      // A position outside 1 to Count is refused by EntryAt inside At.
      return Variant::Object(
          MakeMessageObject(store_, messages_.At(*store_, folder_, args.Integer(0))));
    }
    if (kind == CallKind::kGet && id == kCount) {
      args.Expect(0);
      // Counted from the cache when it is current, else from the folder's table without reading
      // its rows.
      return Variant::I4(static_cast<std::int32_t>(messages_.Count(*store_, folder_)));
    }
    if (kind == CallKind::kMethod && id == kAdd) {
      args.Expect(1);
      const std::u16string message_class =
          args.OptionalText(0).value_or(std::u16string(kMailClass));
      return Variant::Object(MakeNewMessageObject(store_, folder_, message_class));
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override { return store_->path; }

 private:
  StorePtr store_;
  pst::Nid folder_;
  FolderListing messages_;
};

}  // namespace

com::DispatchPtr MakeItemsObject(StorePtr store, pst::Nid folder) {
  return com::MakeDispatch<ItemsObject>(std::move(store), folder);
}

}  // namespace component
