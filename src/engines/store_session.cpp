/*
 * Wraps one RdoSession. Create makes the component, OpenPstStore and LogonToProfile mark it logged
 * on, and Logoff then Close undo that in order. The free helpers wrap text as variants and find a
 * session's root folder.
 */
#include "engines/store_session.h"

#include "contract/store_contract.h"
#include "store/rdo_folder.h"
#include "store/rdo_store.h"
#include "store/rdo_stores.h"
#include "store/release_dispatch_object.h"

namespace engines {

bool StoreSession::Create() {
  // Releases any component from an earlier Create before making a new one.
  Close();
  session_ = std::make_unique<RdoSession>();
  if (session_->CreateDispatch(contract::kSessionProgId)) return true;
  ReleaseDispatchObject(std::move(session_));
  return false;
}

void StoreSession::OpenPstStore(const QString& path, const com::Variant& format,
                                const com::Variant& display_name, const com::Variant& password,
                                const com::Variant& encryption) {
  session_->OpenPstStore(path, format, display_name, password, encryption);
  logged_on_ = true;
}

void StoreSession::LogonToProfile(const QString& profile_name, const com::Variant& password) {
  const com::Variant missing = com::Variant::Missing();
  session_->LogonToProfile(Text(profile_name), password, missing, missing, missing, missing);
  logged_on_ = true;
}

WriteRefusal StoreSession::Logoff() {
  if (!session_ || !logged_on_) return WriteRefusal::kNone;
  // Cleared before the call, so a Logoff that throws is not retried by Close or the destructor.
  logged_on_ = false;
  session_->Logoff();
  // The refusal is read from the session's last failure after the log-off.
  return WriteRefusalOf(session_->last_failure());
}

void StoreSession::Close() {
  Logoff();
  ReleaseDispatchObject(std::move(session_));
}

com::Variant Text(const QString& text) { return com::Variant::Bstr(text.toStdU16String()); }

com::Variant TextOrMissing(const QString& text) {
  // An empty string becomes the missing argument, not an empty text value.
  return text.isEmpty() ? com::Variant::Missing() : Text(text);
}

RdoFolder RootFolderOf(const RdoSession& session) {
  const RdoStores stores(session.GetStores());
  const RdoStore store(stores.GetDefaultStore());
  return RdoFolder(store.GetRootFolder());
}

}  // namespace engines
