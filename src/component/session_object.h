#pragma once

#include "com/dispatch_ptr.h"

namespace component {

// A new session: nothing open until OpenPstStore or LogonToProfile.
com::DispatchPtr MakeSessionObject();

}  // namespace component
