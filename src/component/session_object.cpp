/*
 * The session dispatch object routes get and method calls by dispatch id over a SessionState it
 * shares with each stores collection it hands out. It holds at most one PST file at a time.
 * Opening another file, logging off and logging on to a profile each publish the held file before
 * letting it go. Profiles rereads the profiles file on every get.
 */
#include "component/session_object.h"

#include <memory>

#include "component/component_errors.h"
#include "component/component_object.h"
#include "component/folder_by_path.h"
#include "component/folder_object.h"
#include "component/profile_file.h"
#include "component/profiles_object.h"
#include "component/session_state.h"
#include "component/store_component.h"
#include "component/store_object.h"
#include "component/stores_object.h"
#include "contract/store_contract.h"

namespace component {
namespace {

using com::CallKind;
using com::Variant;

using namespace contract::session;

class SessionObject : public ComponentObject {
 protected:
  Variant Answer(com::DispId id, CallKind kind, const Arguments& args) override {
    if (kind == CallKind::kGet) {
      // For every get, the argument count is checked before the id.
      args.Expect(0);
      switch (id) {
        case kOutlookVersion:
          return Variant::Bstr(std::u16string(kComponentVersion));
        case kStores:
          return Variant::Object(MakeStoresObject(state_));
        case kProfiles:
          return Variant::Object(MakeProfilesObject(ReadProfiles(ProfilesFilePath())));
        case kLoggedOn:
          // True while either a file or a profile is held.
          return Variant::Bool(state_->store || state_->profile);
      }
    } else if (kind == CallKind::kMethod) {
      switch (id) {
        case kOpenPstStore:
          return Variant::Object(OpenPstStore(args));
        case kLogoff:
          args.Expect(0);
          Logoff();
          return Variant();
        case kFolderByPath:
          return Variant::Object(FolderByPath(args));
        case kLogonToProfile:
          LogonToProfile(args);
          return Variant();
      }
    }
    NoSuchMember(id, kind);
  }

  std::filesystem::path file() const override {
    return state_->store ? state_->store->path : std::filesystem::path();
  }

 private:
  // A session holds one file: opening another closes the one before.
  com::DispatchPtr OpenPstStore(const Arguments& args) {
    args.Expect(5);
    OpenRequest request{.path = args.Text(0),
                        .format = args.OptionalInteger(1),
                        .display_name = args.OptionalText(2),
                        .password = args.OptionalText(3),
                        .encryption = args.OptionalInteger(4)};
    // The state loses the previous file before it is published, so if Publish or the opening
    // throws, the session holds no file. Store objects handed out earlier keep their own StorePtr.
    const StorePtr previous = std::move(state_->store);
    if (previous) previous->Publish();
    state_->store = OpenOrCreateStore(request);
    return MakeStoreObject(state_->store);
  }

  // Ends with the file complete on disk; the session lets go of it even when
  // that last commit fails.
  void Logoff() {
    const StorePtr store = std::move(state_->store);
    state_->profile.reset();
    if (store) store->Publish();
  }

  com::DispatchPtr FolderByPath(const Arguments& args) {
    args.Expect(1);
    const std::u16string path = args.Text(0);
    // The argument count is checked before the open-file check.
    if (!state_->store) throw Refusal(kStatusNotFound, u"The session has no PST file open.");
    std::optional<FoundFolder> found = FindFolderByPath(*state_->store, path);
    if (!found) throw Refusal(kStatusNotFound, u"There is no folder \"" + path + u"\".");
    return MakeFolderObject(state_->store, found->folder, std::move(found->path));
  }

  // Profiles here have no password of their own: the password argument is
  // accepted and not used, and never kept.
  void LogonToProfile(const Arguments& args) {
    // Six arguments are expected, and only the first, the name, is read. A missing name is always
    // refused.
    args.Expect(6);
    const std::optional<std::u16string> name = args.OptionalText(0);
    Profiles profiles = ReadProfiles(ProfilesFilePath());
    const Profile* profile = name ? profiles.Find(*name) : nullptr;
    if (profile == nullptr)
      throw Refusal(kStatusNotLoggedOn, u"There is no mail profile \"" + name.value_or(u"") +
                                            u"\". Add it to " + Quoted(ProfilesFilePath()) + u".");
    // If Logoff's publish throws, the profile is already reset and the new one is not set. The
    // name is stored as the file spells it, so "work" records "Work".
    Logoff();
    state_->profile = profile->name;
  }

  // Shared with each StoresObject, so a collection handed out earlier sees later opens and logons.
  std::shared_ptr<SessionState> state_ = std::make_shared<SessionState>();
};

}  // namespace

com::DispatchPtr MakeSessionObject() { return com::MakeDispatch<SessionObject>(); }

}  // namespace component
