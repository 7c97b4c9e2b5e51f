#pragma once

#include "com/status.h"

// The store component's status for a PST file whose password was not given or is wrong.
inline constexpr com::Status kStatusPstPasswordNeeded = 0x8004011D;
