#include "store/rdo_store.h"

namespace {

constexpr com::DispId kRootFolder = 0x68;
constexpr com::DispId kPstType = 0x65;

}  // namespace

com::DispatchPtr RdoStore::GetRootFolder() const { return GetObject(kRootFolder); }

std::int32_t RdoStore::GetPstType() const { return GetLong(kPstType); }
