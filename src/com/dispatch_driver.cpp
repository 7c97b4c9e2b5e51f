/*
 * Checks a call's arguments against its declared parameter types, forwards the call to the held
 * object, and converts the result to the type asked for. Creation goes through the class registry,
 * and a CallError from it becomes false.
 */
#include "com/dispatch_driver.h"

#include <string>

#include "com/dispatch_error.h"
#include "com/registry.h"

namespace com {
namespace {

// Only kVariant accepts any kind; each typed parameter needs exactly the matching value kind, so
// an I4 passed for a kBool fails.
bool Fits(ParamType param, const Variant& arg) {
  switch (param) {
    case ParamType::kBstr:
      return arg.type() == VarType::kBstr;
    case ParamType::kI4:
      return arg.type() == VarType::kI4;
    case ParamType::kBool:
      return arg.type() == VarType::kBool;
    case ParamType::kVariant:
      return true;
  }
  return false;
}

void CheckArguments(const std::vector<ParamType>& params, const std::vector<Variant>& args) {
  if (params.size() != args.size())
    throw CallError(kBadParamCount, "Argument count differs from the parameter list");
  std::size_t position = 0;
  for (const ParamType param : params) {
    // Messages count positions from 1: a mismatch at index 0 reads "Argument 1".
    if (!Fits(param, args[position]))
      throw CallError(kTypeMismatch, "Argument " + std::to_string(position + 1) +
                                         " does not match its declared type");
    ++position;
  }
}

}  // namespace

bool DispatchDriver::CreateDispatch(std::u16string_view prog_id) {
  ReleaseDispatch();
  try {
    object_ = CreateObject(prog_id);
  } catch (const CallError&) {
    return false;  // unknown class or an uninitialised thread: the caller reports it
  }
  return true;
}

Variant DispatchDriver::InvokeHelper(DispId id, CallKind kind, VarType result,
                                     const std::vector<ParamType>& params,
                                     const std::vector<Variant>& args) const {
  if (!object_) throw CallError(kInvalidArgument, "The call has no object");
  CheckArguments(params, args);
  Variant value = object_->Invoke(id, kind, args);
  // With kEmpty the object's result is dropped unconverted, so no conversion failure can arise.
  if (result == VarType::kEmpty) return Variant();
  std::optional<Variant> converted = value.ConvertTo(result);
  if (!converted) throw CallError(kTypeMismatch, "The result has the wrong type");
  return std::move(*converted);
}

}  // namespace com
