#pragma once

#include <new>
#include <span>
#include <string>
#include <vector>

#include "com/dispatch.h"
#include "com/dispatch_error.h"

namespace store_test {

// A dispatch object that fails on purpose: its first `failures` calls raise a
// failure of the chosen kind, later calls answer `answer`. It records every call.
class ScriptedObject : public com::Dispatch {
 public:
  enum class Failure { kDispatch, kCall, kMemory };

  struct Call {
    com::DispId id;
    com::CallKind kind;
    std::vector<com::Variant> args;
  };

  int failures = 0;
  Failure failure = Failure::kDispatch;
  com::Status status = 0x80040107;
  std::u16string description = u"Scripted failure";
  com::Variant answer;
  std::vector<Call> calls;

  com::Variant Invoke(com::DispId id, com::CallKind kind,
                      std::span<const com::Variant> args) override {
    calls.push_back({id, kind, {args.begin(), args.end()}});
    if (failures > 0) {
      --failures;
      Raise();
    }
    return answer;
  }

 private:
  void Raise() const {
    switch (failure) {
      case Failure::kDispatch:
        throw com::DispatchError(status, description);
      case Failure::kCall:
        throw com::CallError(status, "Scripted call failure");
      case Failure::kMemory:
        throw std::bad_alloc();
    }
  }
};

}  // namespace store_test
