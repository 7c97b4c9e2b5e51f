#pragma once

#include "com/dispatch_ptr.h"
#include "com/variant.h"
#include "store/rdo_wrapper.h"

// The stores of a session: the way to the opened store, and on a profile
// session the collection new PST files are added to.
class RdoStores : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  com::DispatchPtr GetDefaultStore() const;
  com::DispatchPtr AddPstStore(const QString& path, const com::Variant& format,
                               const com::Variant& display_name) const;
  com::DispatchPtr AddPstStoreWithPassword(const QString& path, const com::Variant& format,
                                           const com::Variant& display_name,
                                           const com::Variant& password,
                                           const com::Variant& remember_password,
                                           const com::Variant& encryption) const;
};
