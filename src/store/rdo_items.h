#pragma once

#include <cstdint>

#include "com/dispatch_ptr.h"
#include "com/variant.h"
#include "store/rdo_wrapper.h"

// The items (messages) of a folder, numbered from 1.
class RdoItems : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  std::int32_t GetCount() const;
  // The item at a 1-based position, passed as VT_UI4.
  com::DispatchPtr GetItem(const com::Variant& index) const;
  // A new, empty item of the given message class (text), saved by RdoMessage::Save.
  com::DispatchPtr Add(const com::Variant& message_class) const;
};
