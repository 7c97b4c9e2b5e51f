#pragma once

#include <cstdint>

#include "store/rdo_wrapper.h"

// The mail profiles of the machine, numbered from 1.
class RdoProfiles : public RdoWrapper {
 public:
  using RdoWrapper::RdoWrapper;

  std::int32_t GetCount() const;
  QString GetDefaultProfileName() const;
  // The name of the profile at a 1-based position.
  QString GetItem(std::int32_t position) const;
};
