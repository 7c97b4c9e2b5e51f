#pragma once

#include <cstdint>
#include <exception>
#include <source_location>
#include <vector>

#include <QString>

#include "com/dispatch_driver.h"

// The common base of the typed wrappers over the store component's objects.
// Each wrapper holds one object (or none) with a reference of its own: a copy or
// an assignment adds a reference, ReleaseDispatch() and the destructor give it
// up. Every operation is one late-bound call, made a second time when the first
// fails; after two failures it gives its empty result and raises nothing. A
// write the file refused because it takes no more (WriteRefusal) is not made
// again: it would be refused the same way. Each
// failed try is logged on lcFailures, naming the wrapper's member that made the
// call (`caller`, filled in where the member calls). A lookup by name that the
// component answers with nothing or "not found" has not failed (InvokeLookUp).
// A wrapper that holds nothing reaches nothing and gives empty results.
// Used only on the thread that made it.
class RdoWrapper : public com::DispatchDriver {
 public:
  RdoWrapper() = default;
  // Takes over the reference an object result carries; a null one gives an empty wrapper.
  explicit RdoWrapper(com::DispatchPtr object) : com::DispatchDriver(std::move(object)) {}

  // The status of the failure that gave this wrapper's last call its empty
  // result; 0 when that call succeeded (or raised no status).
  com::Status last_failure() const { return last_failure_; }

 protected:
  // The retry-once rule. The empty value on an empty wrapper or after two failures.
  com::Variant InvokeRetried(com::DispId id, com::CallKind kind, com::VarType result,
                             const std::vector<com::ParamType>& params = {},
                             const std::vector<com::Variant>& args = {},
                             std::source_location caller = std::source_location::current()) const;

  // Property gets by result type, each following the retry-once rule.
  com::DispatchPtr GetObject(com::DispId id,
                             std::source_location caller = std::source_location::current()) const;
  QString GetText(com::DispId id,
                  std::source_location caller = std::source_location::current()) const;
  std::int32_t GetLong(com::DispId id,
                       std::source_location caller = std::source_location::current()) const;
  bool GetBool(com::DispId id, std::source_location caller = std::source_location::current()) const;
  double GetDate(com::DispId id,
                 std::source_location caller = std::source_location::current()) const;
  // A collection's member by position or name (one VTS_VARIANT parameter).
  com::DispatchPtr GetObjectAt(com::DispId id, const com::Variant& index,
                               std::source_location caller = std::source_location::current()) const;
  // A lookup, which may well find nothing: a null object, or the component's
  // "not found" (contract::kStatusNotFound), is that answer, the empty result
  // at once, neither retried nor logged. Any other failure follows the
  // retry-once rule.
  com::Variant InvokeLookUp(com::DispId id, com::CallKind kind, com::VarType result,
                            const std::vector<com::ParamType>& params,
                            const std::vector<com::Variant>& args,
                            std::source_location caller = std::source_location::current()) const;
  // A collection's member looked up by name (see InvokeLookUp).
  com::DispatchPtr LookUpObject(
      com::DispId id, const com::Variant& name,
      std::source_location caller = std::source_location::current()) const;

  // Logs one failed try of the call `id` made by `caller`; `retried` says
  // whether another try follows.
  static void LogFailedTry(com::DispId id, int attempt, bool retried, const std::exception& error,
                           const std::source_location& caller);

  static com::DispatchPtr ObjectOf(const com::Variant& value);
  static QString TextOf(const com::Variant& value);
  static com::Variant Bstr(const QString& text);

 private:
  // Whether the component's "not found" ends the call with the empty result.
  enum class NotFound { kFailure, kAnswer };

  com::Variant Invoke(com::DispId id, com::CallKind kind, com::VarType result,
                      const std::vector<com::ParamType>& params,
                      const std::vector<com::Variant>& args, NotFound not_found,
                      const std::source_location& caller) const;

  mutable com::Status last_failure_ = 0;
};
