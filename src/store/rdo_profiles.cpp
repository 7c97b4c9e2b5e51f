#include "store/rdo_profiles.h"

namespace {

constexpr com::DispId kCount = 0x60020000;
constexpr com::DispId kDefaultProfileName = 0x60020004;
constexpr com::DispId kItem = 0x0;

}  // namespace

std::int32_t RdoProfiles::GetCount() const { return GetLong(kCount); }

QString RdoProfiles::GetDefaultProfileName() const { return GetText(kDefaultProfileName); }

QString RdoProfiles::GetItem(std::int32_t position) const {
  return TextOf(InvokeRetried(kItem, com::CallKind::kGet, com::VarType::kBstr,
                              {com::ParamType::kI4}, {com::Variant::I4(position)}));
}
