#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <utility>

#include "com/dispatch_ptr.h"
#include "com/variant.h"

namespace com {

using DispId = std::int32_t;

// How a member is called (DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT).
enum class CallKind : std::uint16_t { kMethod = 1, kGet = 2, kPut = 4 };

// An automation object, called late-bound by dispatch identifier. Reference
// counted: it deletes itself when the last reference goes. Make one with
// MakeDispatch and hold it through DispatchPtr (or a DispatchDriver).
class Dispatch {
 public:
  Dispatch(const Dispatch&) = delete;
  Dispatch& operator=(const Dispatch&) = delete;

  void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  void Release() noexcept;
  std::uint32_t ref_count() const { return refs_.load(std::memory_order_relaxed); }

  // Arguments in declaration order; a put's value is its last argument.
  // Throws DispatchError when the object refuses the call with a reason of its
  // own, CallError when the call fits none of its members (unknown id, wrong
  // kind, wrong argument count or type).
  virtual Variant Invoke(DispId id, CallKind kind, std::span<const Variant> args) = 0;

 protected:
  Dispatch() = default;
  virtual ~Dispatch() = default;

 private:
  std::atomic<std::uint32_t> refs_{0};
};

template <typename T, typename... Args>
DispatchPtr MakeDispatch(Args&&... args) {
  return DispatchPtr(new T(std::forward<Args>(args)...));
}

}  // namespace com
