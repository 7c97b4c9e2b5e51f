#include "store/rdo_stores.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

constexpr com::DispId kDefaultStore = 0x4;
constexpr com::DispId kAddPstStore = 0x5;
constexpr com::DispId kAddPstStoreWithPassword = 0x6002000E;

}  // namespace

com::DispatchPtr RdoStores::GetDefaultStore() const { return GetObject(kDefaultStore); }

com::DispatchPtr RdoStores::AddPstStore(const QString& path, const com::Variant& format,
                                        const com::Variant& display_name) const {
  return ObjectOf(InvokeRetried(kAddPstStore, CallKind::kMethod, VarType::kDispatch,
                                {ParamType::kBstr, ParamType::kVariant, ParamType::kVariant},
                                {Bstr(path), format, display_name}));
}

com::DispatchPtr RdoStores::AddPstStoreWithPassword(const QString& path, const com::Variant& format,
                                                    const com::Variant& display_name,
                                                    const com::Variant& password,
                                                    const com::Variant& remember_password,
                                                    const com::Variant& encryption) const {
  return ObjectOf(
      InvokeRetried(kAddPstStoreWithPassword, CallKind::kMethod, VarType::kDispatch,
                    {ParamType::kBstr, ParamType::kVariant, ParamType::kVariant,
                     ParamType::kVariant, ParamType::kVariant, ParamType::kVariant},
                    {Bstr(path), format, display_name, password, remember_password, encryption}));
}
