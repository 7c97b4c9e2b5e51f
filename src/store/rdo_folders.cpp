/*
 * Wraps a folder's subfolder collection: counting, fetching one subfolder, and adding a new one
 * through InvokeRetried.
 */
#include "store/rdo_folders.h"

#include "contract/store_contract.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

using namespace contract::folders;

}  // namespace

com::DispatchPtr RdoFolders::GetItem(const com::Variant& index) const {
  // Text goes to LookUpObject and any other type to GetObjectAt. A variant holding "Inbox" is
  // looked up by name; one holding 3 fetches the third subfolder.
  if (index.type() == VarType::kBstr) return LookUpObject(kItem, index);
  return GetObjectAt(kItem, index);
}

std::int32_t RdoFolders::GetCount() const { return GetLong(kCount); }

com::DispatchPtr RdoFolders::Add(const QString& name, const com::Variant& folder_class) const {
  return ObjectOf(InvokeRetried(kAdd, CallKind::kMethod, VarType::kDispatch,
                                {ParamType::kBstr, ParamType::kVariant},
                                {Bstr(name), folder_class}));
}
