#include "store/rdo_folders.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

constexpr com::DispId kItem = 0x0;
constexpr com::DispId kCount = 0x1;
constexpr com::DispId kAdd = 0x4;

}  // namespace

com::DispatchPtr RdoFolders::GetItem(const com::Variant& index) const {
  return GetObjectAt(kItem, index);
}

std::int32_t RdoFolders::GetCount() const { return GetLong(kCount); }

com::DispatchPtr RdoFolders::Add(const QString& name, const com::Variant& folder_class) const {
  return ObjectOf(InvokeRetried(kAdd, CallKind::kMethod, VarType::kDispatch,
                                {ParamType::kBstr, ParamType::kVariant},
                                {Bstr(name), folder_class}));
}
