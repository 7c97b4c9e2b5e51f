#pragma once

#include <cstddef>

namespace com {

class Dispatch;

// Holds one reference to a dispatch object: AddRef on copy, Release on
// destruction. Built from a raw pointer it adds a reference of its own, so a
// borrowed pointer (even `this`) can be kept safely.
class DispatchPtr {
 public:
  DispatchPtr() = default;
  DispatchPtr(std::nullptr_t) {}
  explicit DispatchPtr(Dispatch* object);
  DispatchPtr(const DispatchPtr& other);
  DispatchPtr(DispatchPtr&& other) noexcept;
  DispatchPtr& operator=(DispatchPtr other) noexcept;
  ~DispatchPtr();

  Dispatch* get() const { return object_; }
  Dispatch* operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  friend bool operator==(const DispatchPtr& a, const DispatchPtr& b) {
    return a.object_ == b.object_;
  }

  void reset();

 private:
  Dispatch* object_ = nullptr;
};

}  // namespace com
