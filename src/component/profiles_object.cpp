/*
 * Exposes a snapshot of Profiles, taken when the object was made, as a dispatch object answering
 * count, default profile name and item by position. Later changes to the profiles file do not
 * reach it.
 */
#include "component/profiles_object.h"

#include "component/component_errors.h"
#include "component/component_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::profiles;

class ProfilesObject : public ComponentObject {
 public:
  explicit ProfilesObject(Profiles profiles) : profiles_(std::move(profiles)) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet && id == kCount) {
      args.Expect(0);
      return Variant::I4(static_cast<std::int32_t>(profiles_.profiles.size()));
    }
    if (kind == CallKind::kGet && id == kDefaultProfileName) {
      args.Expect(0);
      return Variant::Bstr(profiles_.DefaultName());
    }
    if (kind == CallKind::kGet && id == kItem) {
      args.Expect(1);
      const std::int64_t position = args.Integer(0);
      // Positions are 1-based: with three profiles, 1 gives profiles[0] and 3 gives profiles[2]. A
      // position of 0 or 4 is refused.
      if (position < 1 || position > static_cast<std::int64_t>(profiles_.profiles.size()))
        throw Refusal(kStatusNotFound, u"There is no mail profile at that position.");
      return Variant::Bstr(profiles_.profiles[static_cast<std::size_t>(position - 1)].name);
    }
    NoSuchMember(id, kind);
  }

  // The path is computed afresh on each call from the environment, not from the snapshot.
  std::filesystem::path file() const override { return ProfilesFilePath(); }

 private:
  Profiles profiles_;
};

}  // namespace

com::DispatchPtr MakeProfilesObject(Profiles profiles) {
  return com::MakeDispatch<ProfilesObject>(std::move(profiles));
}

}  // namespace component
