/*
 * Reads one store's root folder and PST type through the wrapper's getters.
 */
#include "store/rdo_store.h"

#include "contract/store_contract.h"

using namespace contract::store;

com::DispatchPtr RdoStore::GetRootFolder() const { return GetObject(kRootFolder); }

std::int32_t RdoStore::GetPstType() const { return GetLong(kPstType); }
