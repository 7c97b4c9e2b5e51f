#pragma once

// A store session that one engine call makes and owns: created from the store
// component's ProgID, and on every way out logged off (when it opened a store
// or a profile) and released.

#include <memory>

#include <QString>

#include "com/variant.h"
#include "store/rdo_folder.h"
#include "store/rdo_session.h"
#include "store/write_refusal.h"

namespace engines {

class StoreSession {
 public:
  StoreSession() = default;
  ~StoreSession() { Close(); }
  StoreSession(const StoreSession&) = delete;
  StoreSession& operator=(const StoreSession&) = delete;

  // False when the component cannot be created; the session then holds nothing.
  bool Create();

  // Opens an existing PST file or creates a new one. Raises RdoDispatchException.
  void OpenPstStore(const QString& path, const com::Variant& format,
                    const com::Variant& display_name, const com::Variant& password,
                    const com::Variant& encryption);
  void LogonToProfile(const QString& profile_name, const com::Variant& password);

  // Closes what the session opened; it can open the next file afterwards.
  // What the new file's last commit was refused for, if it was.
  WriteRefusal Logoff();
  // Logoff, then lets go of the component object. Nothing when already closed.
  void Close();

  // Requires: Create() succeeded and Close() has not run.
  RdoSession* get() const { return session_.get(); }
  RdoSession* operator->() const { return session_.get(); }

 private:
  std::unique_ptr<RdoSession> session_;
  bool logged_on_ = false;
};

// The password as text, or the missing argument when there is none.
com::Variant TextOrMissing(const QString& text);
com::Variant Text(const QString& text);

// The top folder of the store a session has open; empty when it has none.
RdoFolder RootFolderOf(const RdoSession& session);

}  // namespace engines
