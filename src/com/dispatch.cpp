/*
 * Drops one reference and deletes the object when it was the last.
 */
#include "com/dispatch.h"

namespace com {

void Dispatch::Release() noexcept {
  if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace com
