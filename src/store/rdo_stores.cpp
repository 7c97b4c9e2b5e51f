/*
 * Wraps a session's store collection: the default store, and adding a PST file with or without
 * password settings. Both add calls convert the path to a BSTR, pass the other arguments on
 * unchanged and unwrap the returned object.
 */
#include "store/rdo_stores.h"

#include "contract/store_contract.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

using namespace contract::stores;

}  // namespace

com::DispatchPtr RdoStores::GetDefaultStore() const { return GetObject(kDefaultStore); }

// Three arguments in all (path, format and display name), sent through InvokeRetried as a method
// call that returns a dispatch object.
com::DispatchPtr RdoStores::AddPstStore(const QString& path, const com::Variant& format,
                                        const com::Variant& display_name) const {
  return ObjectOf(InvokeRetried(kAddPstStore, CallKind::kMethod, VarType::kDispatch,
                                {ParamType::kBstr, ParamType::kVariant, ParamType::kVariant},
                                {Bstr(path), format, display_name}));
}

// Takes AddPstStore's three arguments and appends password, remember-password and encryption, six
// in all and in that order. It goes through InvokeRetried too, not the two-try handling of
// RdoSession::OpenPstStore.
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
