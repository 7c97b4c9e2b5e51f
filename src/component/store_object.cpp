/*
 * Store dispatch object over a shared OpenStore, answering the root folder and the PST type. Its
 * StorePtr keeps the file open while the object lives.
 */
#include "component/store_object.h"

#include "component/component_object.h"
#include "component/folder_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::store;

class StoreObject : public ComponentObject {
 public:
  explicit StoreObject(StorePtr store) : store_(std::move(store)) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet && id == kRootFolder) {
      args.Expect(0);
      // The folder object shares this StorePtr, with its path built by RootFolderPath.
      return Variant::Object(
          MakeFolderObject(store_, store_->store->root_folder(), RootFolderPath(*store_)));
    }
    if (kind == CallKind::kGet && id == kPstType) {
      args.Expect(0);
      // Any engine format other than kAnsi is reported as Unicode.
      return Variant::I4(store_->store->format() == pst::Format::kAnsi
                             ? contract::PstType::Ansi
                             : contract::PstType::Unicode);
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override { return store_->path; }

 private:
  StorePtr store_;
};

}  // namespace

com::DispatchPtr MakeStoreObject(StorePtr store) {
  return com::MakeDispatch<StoreObject>(std::move(store));
}

}  // namespace component
