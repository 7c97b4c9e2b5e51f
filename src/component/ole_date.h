#pragma once

#include "pst/messaging/messaging.h"

namespace component {

// A FILETIME (UTC) as an OLE automation date in the machine's local time zone:
// days since 30 December 1899 midnight, the fraction being the time of day.
double LocalOleDate(pst::FileTime time);

}  // namespace component
