/*
 * Reads the machine's mail profiles: the count, the default name, and each name by position.
 */
#include "store/rdo_profiles.h"

#include "contract/store_contract.h"

using namespace contract::profiles;

std::int32_t RdoProfiles::GetCount() const { return GetLong(kCount); }

QString RdoProfiles::GetDefaultProfileName() const { return GetText(kDefaultProfileName); }

QString RdoProfiles::GetItem(std::int32_t position) const {
  // The position goes as a 4-byte signed integer to a property get. With a count of 3, the valid
  // positions are 1, 2 and 3.
  return TextOf(InvokeRetried(kItem, com::CallKind::kGet, com::VarType::kBstr,
                              {com::ParamType::kI4}, {com::Variant::I4(position)}));
}
