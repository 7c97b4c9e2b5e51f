/*
 * Typed readers over a call's argument list. Each throws CallError with kTypeMismatch or
 * kBadParamCount, so an object's Invoke can check its inputs with one call per argument.
 */
#include "component/arguments.h"

#include "com/dispatch_error.h"

namespace component {
namespace {

// Positions are zero-based here but reported from 1, as in "Argument 2 must be text".
[[noreturn]] void Mismatch(std::size_t position, const char* wanted) {
  throw com::CallError(com::kTypeMismatch,
                       "Argument " + std::to_string(position + 1) + " must be " + wanted);
}

}  // namespace

void Arguments::Expect(std::size_t count) const {
  if (args_.size() != count)
    throw com::CallError(
        com::kBadParamCount,
        "Expected " + std::to_string(count) + " arguments, got " + std::to_string(args_.size()));
}

std::u16string Arguments::Text(std::size_t position) const {
  if (at(position).type() != com::VarType::kBstr) Mismatch(position, "text");
  return at(position).text();
}

std::optional<std::u16string> Arguments::OptionalText(std::size_t position) const {
  const com::Variant& value = at(position);
  // A missing or empty argument, and also empty text, count as absent; any other kind still fails
  // through Text.
  if (value.is_missing() || value.is_empty()) return std::nullopt;
  std::u16string text = Text(position);
  if (text.empty()) return std::nullopt;
  return text;
}

std::int64_t Arguments::Integer(std::size_t position) const {
  // Booleans and unsigned values are accepted here, with true reading as 1.
  const std::optional<std::int64_t> number = at(position).integer();
  if (!number) Mismatch(position, "a number");
  return *number;
}

std::optional<std::int64_t> Arguments::OptionalInteger(std::size_t position) const {
  const com::Variant& value = at(position);
  if (value.is_missing() || value.is_empty()) return std::nullopt;
  return Integer(position);
}

bool Arguments::Bool(std::size_t position) const {
  if (at(position).type() != com::VarType::kBool) Mismatch(position, "a boolean");
  return at(position).boolean();
}

const com::DispatchPtr& Arguments::Object(std::size_t position) const {
  // An object value that holds no pointer is rejected as if it were another kind.
  if (at(position).type() != com::VarType::kDispatch || !at(position).object())
    Mismatch(position, "an object");
  return at(position).object();
}

}  // namespace component
