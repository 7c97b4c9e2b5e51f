#pragma once

#include "com/dispatch_ptr.h"
#include "store/rdo_wrapper.h"

// One folder of a store.
class RdoFolder : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  QString GetName() const;
  // Such as "IPM.Note".
  QString GetDefaultMessageClass() const;
  com::DispatchPtr GetItems() const;
  com::DispatchPtr GetFolders() const;
  // Made once, not retried: a refusal reaches the caller as the failure the
  // call raised (com::DispatchError, com::CallError or std::bad_alloc).
  // Nothing on an empty wrapper.
  void Delete() const;
  // Full backslash-separated path, such as "\\Personal Folders\Inbox".
  QString GetFolderPath() const;
};
