#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "com/dispatch_ptr.h"
#include "com/status.h"

namespace com {

// The value kinds that cross a dispatch call, numbered as VARTYPE (VT_*).
enum class VarType : std::uint16_t {
  kEmpty = 0,     // VT_EMPTY
  kI4 = 3,        // VT_I4
  kDate = 7,      // VT_DATE: days since 30 December 1899, fraction = time of day
  kBstr = 8,      // VT_BSTR
  kDispatch = 9,  // VT_DISPATCH
  kError = 10,    // VT_ERROR
  kBool = 11,     // VT_BOOL
  kUI4 = 19,      // VT_UI4
  kInt = 22,      // VT_INT
};

// One automation value. A dispatch value holds a reference of its own, given up
// when the value is cleared or destroyed.
class Variant {
 public:
  Variant() = default;  // empty

  static Variant I4(std::int32_t value);
  static Variant Int(std::int32_t value);
  static Variant UI4(std::uint32_t value);
  static Variant Bool(bool value);
  static Variant Bstr(std::u16string value);
  static Variant Date(double value);
  static Variant Object(DispatchPtr value);
  static Variant Error(Status value);
  // The placeholder of an optional argument left out (VT_ERROR, DISP_E_PARAMNOTFOUND).
  static Variant Missing();

  VarType type() const { return type_; }
  bool is_empty() const { return type_ == VarType::kEmpty; }
  bool is_missing() const;

  // Exact readers. Requires: type() is the one named.
  std::int32_t i4() const;  // kI4 or kInt
  std::uint32_t ui4() const;
  bool boolean() const;
  const std::u16string& text() const;
  double date() const;
  const DispatchPtr& object() const;
  Status error() const;

  // Any integer kind (I4, INT, UI4, BOOL as 0/1) as one number; nothing otherwise.
  std::optional<std::int64_t> integer() const;

  // The value as `to`, as automation's type coercion does for these kinds: an
  // empty value becomes that type's empty value, integers pass between the
  // integer kinds and the boolean. Nothing when they do not convert.
  std::optional<Variant> ConvertTo(VarType to) const;

  void Clear() { *this = Variant(); }

 private:
  struct ErrorCode {
    Status status;
  };
  using Value = std::variant<std::monostate, std::int32_t, std::uint32_t, bool, std::u16string,
                             double, DispatchPtr, ErrorCode>;

  Variant(VarType type, Value value) : type_(type), value_(std::move(value)) {}

  VarType type_ = VarType::kEmpty;
  Value value_;
};

}  // namespace com
