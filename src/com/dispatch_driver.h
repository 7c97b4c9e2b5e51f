#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "com/dispatch.h"
#include "com/dispatch_ptr.h"
#include "com/variant.h"

namespace com {

// The declared type of one parameter (VTS_BSTR, VTS_I4, VTS_BOOL, VTS_VARIANT).
// A typed parameter takes exactly that value kind; kVariant takes any value as
// the caller built it.
enum class ParamType { kBstr, kI4, kBool, kVariant };

// The late-bound client: holds one object, creates it by ProgID, calls it by
// dispatch identifier with a parameter-type list, and releases it. A copy holds
// the same object with a reference of its own. Used on the thread that made it.
class DispatchDriver {
 public:
  DispatchDriver() = default;
  // Takes over the reference the handle carries; an empty handle gives an empty driver.
  explicit DispatchDriver(DispatchPtr object) : object_(std::move(object)) {}

  // Releases what the driver held, then creates a new object. False when the
  // class is not registered, cannot be made, or this thread has not initialised.
  bool CreateDispatch(std::u16string_view prog_id);
  // Lets go of the object; nothing on an empty driver.
  void ReleaseDispatch() { object_.reset(); }

  const DispatchPtr& dispatch() const { return object_; }
  bool empty() const { return !object_; }

  // One call. `result` is the type wanted back; kEmpty discards what comes back.
  // Raises, as the three failure kinds: DispatchError (the object refused, with its
  // status and description); CallError (no object, arguments that do not match
  // `params`, any other failed call, or a result that does not convert);
  // std::bad_alloc (memory ran out).
  Variant InvokeHelper(DispId id, CallKind kind, VarType result,
                       const std::vector<ParamType>& params,
                       const std::vector<Variant>& args) const;

 private:
  DispatchPtr object_;
};

}  // namespace com
