#pragma once

#include <optional>
#include <string>

#include "component/open_store.h"

namespace component {

// What a session has open: a PST file, a logon to a mail profile, or neither.
// Shared by the session and its stores collection.
struct SessionState {
  StorePtr store;
  std::optional<std::u16string> profile;  // the profile's name as the profiles file has it
};

}  // namespace component
