#pragma once

#include <memory>

#include "store/rdo_session.h"

// Lets go of a heap session: releases its component object and deletes it.
// Nothing for a null session. It neither logs the session off nor ends the
// automation layer on the thread: callers do both themselves.
void ReleaseDispatchObject(std::unique_ptr<RdoSession> session);
