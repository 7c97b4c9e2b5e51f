/*
 * Wraps a folder's item collection: counting, fetching by position, and Add, which passes the
 * message class on unchanged and unwraps the returned object.
 */
#include "store/rdo_items.h"

#include "contract/store_contract.h"

namespace {

using com::CallKind;
using com::ParamType;
using com::VarType;

using namespace contract::items;

}  // namespace

std::int32_t RdoItems::GetCount() const { return GetLong(kCount); }

com::DispatchPtr RdoItems::GetItem(const com::Variant& index) const {
  return GetObjectAt(kItem, index);
}

com::DispatchPtr RdoItems::Add(const com::Variant& message_class) const {
  return ObjectOf(InvokeRetried(kAdd, CallKind::kMethod, VarType::kDispatch, {ParamType::kVariant},
                                {message_class}));
}
