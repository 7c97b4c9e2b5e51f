/*
 * Reference-counting handle. Construction from a pointer and copying each add a reference, a move
 * transfers the pointer without touching the count, and reset releases at most once.
 */
#include "com/dispatch_ptr.h"

#include <utility>

#include "com/dispatch.h"

namespace com {

DispatchPtr::DispatchPtr(Dispatch* object) : object_(object) {
  if (object_ != nullptr) object_->AddRef();
}

DispatchPtr::DispatchPtr(const DispatchPtr& other) : DispatchPtr(other.object_) {}

DispatchPtr::DispatchPtr(DispatchPtr&& other) noexcept
    : object_(std::exchange(other.object_, nullptr)) {}

// Copy-and-swap: the parameter leaves holding the old object and releases it when it is destroyed.
DispatchPtr& DispatchPtr::operator=(DispatchPtr other) noexcept {
  std::swap(object_, other.object_);
  return *this;
}

DispatchPtr::~DispatchPtr() { reset(); }

void DispatchPtr::reset() {
  if (Dispatch* object = std::exchange(object_, nullptr)) object->Release();
}

}  // namespace com
