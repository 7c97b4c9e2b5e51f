#pragma once

#include <cstdint>

#include "com/dispatch_ptr.h"
#include "store/rdo_wrapper.h"

// One store (one PST file) of a session.
class RdoStore : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  // The top of the store's folder tree.
  com::DispatchPtr GetRootFolder() const;
  // 1 ANSI, 2 Unicode.
  std::int32_t GetPstType() const;
};
