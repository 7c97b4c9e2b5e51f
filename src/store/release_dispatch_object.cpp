#include "store/release_dispatch_object.h"

void ReleaseDispatchObject(std::unique_ptr<RdoSession> session) {
  // Releasing cannot raise (com::Dispatch::Release is noexcept), so there is
  // nothing to catch; the session is deleted on the way out.
  if (session) session->ReleaseDispatch();
}
