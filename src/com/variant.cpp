/*
 * Builds tagged values whose VarType tag and stored alternative travel together. Readers fetch the
 * alternative directly, integer() folds the integer-like kinds into one 64-bit number, and
 * ConvertTo coerces through that number or through the rules for an empty value.
 */
#include "com/variant.h"

#include <cassert>
#include <utility>

namespace com {

Variant Variant::I4(std::int32_t value) { return Variant(VarType::kI4, value); }
// Int shares the int32 alternative with I4; only the tag tells them apart.
Variant Variant::Int(std::int32_t value) { return Variant(VarType::kInt, value); }
Variant Variant::UI4(std::uint32_t value) { return Variant(VarType::kUI4, value); }
Variant Variant::Bool(bool value) { return Variant(VarType::kBool, value); }
Variant Variant::Bstr(std::u16string value) { return Variant(VarType::kBstr, std::move(value)); }
Variant Variant::Date(double value) { return Variant(VarType::kDate, value); }
Variant Variant::Object(DispatchPtr value) { return Variant(VarType::kDispatch, std::move(value)); }
Variant Variant::Error(Status value) { return Variant(VarType::kError, ErrorCode{value}); }
// Missing is an error value, so is_missing is true for it and for any Error(kParamNotFound).
Variant Variant::Missing() { return Error(kParamNotFound); }

bool Variant::is_missing() const { return type_ == VarType::kError && error() == kParamNotFound; }

std::int32_t Variant::i4() const {
  assert(type_ == VarType::kI4 || type_ == VarType::kInt);
  return std::get<std::int32_t>(value_);
}

std::uint32_t Variant::ui4() const {
  assert(type_ == VarType::kUI4);
  return std::get<std::uint32_t>(value_);
}

// These readers have no assert; reading the wrong kind throws std::bad_variant_access from
// std::get.
bool Variant::boolean() const { return std::get<bool>(value_); }
const std::u16string& Variant::text() const { return std::get<std::u16string>(value_); }
double Variant::date() const { return std::get<double>(value_); }
const DispatchPtr& Variant::object() const { return std::get<DispatchPtr>(value_); }
Status Variant::error() const { return std::get<ErrorCode>(value_).status; }

std::optional<std::int64_t> Variant::integer() const {
  switch (type_) {
    case VarType::kI4:
    case VarType::kInt:
      return i4();
    case VarType::kUI4:
      return ui4();
    case VarType::kBool:
      return boolean() ? 1 : 0;
    default:
      return std::nullopt;
  }
}

std::optional<Variant> Variant::ConvertTo(VarType to) const {
  // The same type returns a copy, which for an object adds a reference.
  if (to == type_) return *this;
  if (type_ == VarType::kEmpty) {
    switch (to) {
      case VarType::kI4:
        return I4(0);
      case VarType::kInt:
        return Int(0);
      case VarType::kUI4:
        return UI4(0);
      case VarType::kBool:
        return Bool(false);
      case VarType::kBstr:
        return Bstr(u"");
      case VarType::kDate:
        return Date(0.0);
      case VarType::kDispatch:
        // An empty value converted to kDispatch becomes an object value holding no pointer.
        return Object(nullptr);
      default:
        return std::nullopt;
    }
  }
  const std::optional<std::int64_t> number = integer();
  // Text, dates, objects and errors never convert to another kind.
  if (!number) return std::nullopt;
  switch (to) {
    case VarType::kI4:
      // Narrowing casts wrap: UI4 0xFFFFFFFF as kI4 becomes -1, and Bool true as kUI4 becomes 1.
      return I4(static_cast<std::int32_t>(*number));
    case VarType::kInt:
      return Int(static_cast<std::int32_t>(*number));
    case VarType::kUI4:
      return UI4(static_cast<std::uint32_t>(*number));
    case VarType::kBool:
      return Bool(*number != 0);
    default:
      return std::nullopt;
  }
}

}  // namespace com
