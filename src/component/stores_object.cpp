#include "component/stores_object.h"

#include "component/component_errors.h"
#include "component/component_object.h"
#include "component/profile_file.h"
#include "component/store_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::stores;

class StoresObject : public ComponentObject {
 public:
  explicit StoresObject(std::shared_ptr<SessionState> session) : session_(std::move(session)) {}

 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet && id == kDefaultStore) {
      args.Expect(0);
      if (!session_->store) throw Refusal(kStatusNotFound, u"The session has no PST file open.");
      return Variant::Object(MakeStoreObject(session_->store));
    }
    if (kind == CallKind::kMethod && id == kAddPstStore) {
      args.Expect(3);
      return Variant::Object(AddPstStore(Request(args), std::nullopt));
    }
    if (kind == CallKind::kMethod && id == kAddPstStoreWithPassword) {
      // The fifth argument asks to remember the password; none is ever kept.
      args.Expect(6);
      return Variant::Object(AddPstStore(Request(args), args.OptionalText(3)));
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override {
    return session_->store ? session_->store->path : std::filesystem::path();
  }

 private:
  static OpenRequest Request(const Arguments& args) {
    return OpenRequest{.path = args.Text(0),
                       .format = args.OptionalInteger(1),
                       .display_name = args.OptionalText(2),
                       .password = std::nullopt,
                       .encryption = std::nullopt};
  }

  // Checks that the file opens (with its password) and records it in the
  // profile: path and display name, once per path.
  com::DispatchPtr AddPstStore(OpenRequest request, const std::optional<std::u16string>& password) {
    if (!session_->profile)
      throw Refusal(kStatusNotLoggedOn, u"The session is not logged on to a mail profile.");
    request.password = password;
    request.format = contract::PstStoreFormat::KeepSource;  // the profile gets existing files only
    // The session's own file may be the one added: complete it on disk, under
    // its name, first. A new one has no file at its path until then.
    if (session_->store && SamePath(session_->store->path, request.path))
      session_->store->Publish();
    const StorePtr store = OpenOrCreateStore(request);
    const std::u16string display_name = request.display_name.value_or(store->display_name);

    const std::filesystem::path profiles_file = ProfilesFilePath();
    Profiles profiles = ReadProfiles(profiles_file);
    Profile* profile = profiles.Find(*session_->profile);
    if (profile == nullptr)
      throw Refusal(kStatusNotFound,
                    u"The mail profile \"" + *session_->profile + u"\" no longer exists.");
    RecordStore(*profile, {std::filesystem::absolute(store->path).u16string(), display_name});
    WriteProfiles(profiles_file, profiles);
    return MakeStoreObject(store);
  }

  static bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code ignored;  // a path that does not exist is refused by the opening after
    return std::filesystem::absolute(a, ignored).lexically_normal() ==
               std::filesystem::absolute(b, ignored).lexically_normal() ||
           std::filesystem::equivalent(a, b, ignored);
  }

  static void RecordStore(Profile& profile, ProfileStore added) {
    for (ProfileStore& store : profile.stores) {
      if (store.path == added.path) {
        store = std::move(added);
        return;
      }
    }
    profile.stores.push_back(std::move(added));
  }

  std::shared_ptr<SessionState> session_;
};

}  // namespace

com::DispatchPtr MakeStoresObject(std::shared_ptr<SessionState> session) {
  return com::MakeDispatch<StoresObject>(std::move(session));
}

}  // namespace component
