/*
 * Holds one profile logon for adding new PST files. The constructor logs on when a profile is
 * named. Each AddPstToProfile call then adds one file through that logon, with or without the
 * options' password.
 */
#include "engines/profile_attach.h"

#include <QFileInfo>

#include "engines/job_options.h"
#include "store/rdo_session.h"
#include "store/rdo_stores.h"

namespace engines {

ProfileAttacher::ProfileAttacher(const JobOptions& options) : options_(options) {
  if (options.profile_name.isEmpty() || !session_.Create()) return;
  session_.LogonToProfile(options.profile_name, TextOrMissing(options.m_strPassword));
  // Set only after a logon that did not raise, so a missing profile or component turns every add
  // into a no-op.
  logged_on_ = true;
}

void ProfileAttacher::AddPstToProfile(const NewPstName& name) {
  if (!logged_on_ || !QFileInfo::exists(name.path)) return;
  const RdoStores stores(session_->GetStores());
  const com::Variant format = com::Variant::I4(options_.m_nStoreFormat);
  if (options_.m_strPassword.isEmpty()) {
    stores.AddPstStore(name.path, format, Text(name.display_name));
  } else {
    stores.AddPstStoreWithPassword(name.path, format, Text(name.display_name),
                                   Text(options_.m_strPassword), com::Variant::Int(1),
                                   com::Variant::Missing());
  }
}

void AttachToProfile(const JobOptions& options, const NewPstName& name) {
  // The temporary attacher, and its logon, last only for this one add.
  ProfileAttacher(options).AddPstToProfile(name);
}

}  // namespace engines
