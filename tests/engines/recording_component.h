#pragma once

// The store component with every call the engines make on it recorded: while
// a RecordingComponent lives, a session made by ProgID is the real one behind a
// proxy, and so is every object a call hands back. The real component answers.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "com/dispatch.h"
#include "com/registry.h"
#include "component/session_object.h"
#include "component/store_component.h"
#include "contract/store_contract.h"

namespace engines_test {

struct RecordedCall {
  std::string object;  // see RecordingComponent::kSession and Child
  com::DispId id;
  com::CallKind kind;
  std::vector<std::string> args;  // each argument described by DescribeArgument
};

// "text:pw", "I4:2", "INT:1", "missing", "object", "other".
inline std::string DescribeArgument(const com::Variant& value) {
  if (value.is_missing()) return "missing";
  switch (value.type()) {
    case com::VarType::kBstr: {
      std::string text;
      for (char16_t c : value.text()) text += static_cast<char>(c < 0x80 ? c : '?');
      return "text:" + text;
    }
    case com::VarType::kI4:
      return "I4:" + std::to_string(value.i4());
    case com::VarType::kInt:
      return "INT:" + std::to_string(value.i4());
    case com::VarType::kDispatch:
      return "object";
    default:
      return "other";
  }
}

class RecordingComponent {
 public:
  RecordingComponent() {
    com::RegisterClass(contract::kSessionProgId, [log = log_] {
      return com::MakeDispatch<Proxy>(component::MakeSessionObject(), log, kSession);
    });
  }
  ~RecordingComponent() { component::RegisterStoreComponent(); }
  RecordingComponent(const RecordingComponent&) = delete;
  RecordingComponent& operator=(const RecordingComponent&) = delete;

  // Objects are named by how they were reached: a session is kSession, and
  // what a call on object `parent` by `id` hands back is Child(parent, id).
  static constexpr char kSession[] = "session";
  static std::string Child(const std::string& parent, com::DispId id) {
    return parent + ">" + std::to_string(id);
  }

  // Runs `hook` before each call reaches the real component; a failure it
  // raises is the call's (a test double for a refusal the file cannot show).
  void BeforeEachCall(std::function<void(const RecordedCall&)> hook) {
    std::lock_guard lock(log_->mutex);
    log_->before_call = std::move(hook);
  }

  // The method calls by `id` on objects named `object`, in the order made.
  std::vector<RecordedCall> Calls(const std::string& object, com::DispId id) const {
    std::lock_guard lock(log_->mutex);
    std::vector<RecordedCall> calls;
    for (const RecordedCall& call : log_->calls)
      if (call.object == object && call.id == id && call.kind == com::CallKind::kMethod)
        calls.push_back(call);
    return calls;
  }

 private:
  struct Log {
    mutable std::mutex mutex;
    std::vector<RecordedCall> calls;
    std::function<void(const RecordedCall&)> before_call;
  };

  class Proxy : public com::Dispatch {
   public:
    Proxy(com::DispatchPtr real, std::shared_ptr<Log> log, std::string name)
        : real_(std::move(real)), log_(std::move(log)), name_(std::move(name)) {}

    com::Variant Invoke(com::DispId id, com::CallKind kind,
                        std::span<const com::Variant> args) override {
      std::vector<com::Variant> real_args;
      RecordedCall call{name_, id, kind, {}};
      for (const com::Variant& arg : args) {
        call.args.push_back(DescribeArgument(arg));
        real_args.push_back(Unwrapped(arg));
      }
      std::function<void(const RecordedCall&)> before_call;
      {
        std::lock_guard lock(log_->mutex);
        log_->calls.push_back(call);
        before_call = log_->before_call;
      }
      if (before_call) before_call(call);
      com::Variant answer = real_->Invoke(id, kind, real_args);
      if (answer.type() == com::VarType::kDispatch && answer.object())
        return com::Variant::Object(
            com::MakeDispatch<Proxy>(answer.object(), log_, Child(name_, id)));
      return answer;
    }

   private:
    // The component expects its own objects as arguments, not their proxies.
    static com::Variant Unwrapped(const com::Variant& arg) {
      if (arg.type() != com::VarType::kDispatch) return arg;
      auto* proxy = dynamic_cast<Proxy*>(arg.object().get());
      return proxy != nullptr ? com::Variant::Object(proxy->real_) : arg;
    }

    com::DispatchPtr real_;
    std::shared_ptr<Log> log_;
    std::string name_;
  };

  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

}  // namespace engines_test
