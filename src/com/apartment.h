#pragma once

#include "com/status.h"

namespace com {

// Per-thread set-up of the automation layer (CoInitialize / CoUninitialize).
// Objects can be created only on a thread that has initialised; calls nest, and
// each successful Initialize is matched by one Uninitialize on the same thread.

// kOk on the thread's first call, kAlreadyInitialized on a nested one.
Status Initialize();
// Ends one Initialize; the last one ends the layer on this thread. Nothing
// when the thread has not initialised.
void Uninitialize();
bool IsInitialized();

}  // namespace com
