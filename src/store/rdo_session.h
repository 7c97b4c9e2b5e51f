#pragma once

#include "com/dispatch_ptr.h"
#include "com/variant.h"
#include "store/rdo_wrapper.h"

// A session of the store component: one opened PST file, or one logon to a mail
// profile. Made on the heap by the function that uses it: CreateDispatch with
// "Redemption.RDOSession", then OpenPstStore or LogonToProfile, its calls,
// Logoff, and ReleaseDispatchObject.
class RdoSession : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  // Opens an existing PST file or creates a new one as the session's store.
  // Unlike the other operations, when both tries fail it raises RdoDispatchException
  // (contract::kStatusPstPasswordNeeded: a password is needed or wrong).
  com::DispatchPtr OpenPstStore(const QString& path, const com::Variant& format,
                                const com::Variant& display_name, const com::Variant& password,
                                const com::Variant& encryption) const;
  QString GetOutlookVersion() const;
  com::DispatchPtr GetStores() const;
  com::DispatchPtr GetProfiles() const;
  void Logoff() const;
  // Null for a folder the store does not hold: an answer, not a failure.
  com::DispatchPtr GetFolderByPath(const QString& folder_path) const;
  void LogonToProfile(const com::Variant& profile_name, const com::Variant& password,
                      const com::Variant& show_dialog, const com::Variant& new_session,
                      const com::Variant& parent_window, const com::Variant& no_mail) const;
  bool IsLoggedOn() const;
};
