#pragma once

#include "com/dispatch_ptr.h"
#include "component/profile_file.h"

namespace component {

// The mail profiles as the profiles file held them when the object was made.
com::DispatchPtr MakeProfilesObject(Profiles profiles);

}  // namespace component
