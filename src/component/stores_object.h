#pragma once

#include <memory>

#include "com/dispatch_ptr.h"
#include "component/session_state.h"

namespace component {

// The stores of a session: the file it opened, and on a profile logon the
// profile's list that new files are added to.
com::DispatchPtr MakeStoresObject(std::shared_ptr<SessionState> session);

}  // namespace component
