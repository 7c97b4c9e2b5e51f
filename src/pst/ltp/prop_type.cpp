// Sizes and kinds of property types, [MS-OXCDATA] 2.11.1 and [MS-PST] 2.3.3.4.

#include "pst/ltp/ltp.h"
#include "pst/ltp/multi_value.h"

namespace pst::ltp {
namespace {

// The bit that marks a multi-valued type; clearing it gives the element type, so kMultipleInt32
// yields kInt32.
constexpr std::uint16_t kMultipleFlag = 0x1000;

}  // namespace

// Only the enumerators listed count as known; any other 16-bit value, even one with the multiple
// bit set, is unknown.
bool IsKnownType(PropType type) {
  switch (type) {
    case PropType::kUnspecified: case PropType::kNull: case PropType::kInt16:
    case PropType::kInt32: case PropType::kFloat: case PropType::kDouble:
    case PropType::kCurrency: case PropType::kAppTime: case PropType::kError:
    case PropType::kBoolean: case PropType::kObject: case PropType::kInt64:
    case PropType::kString8: case PropType::kString: case PropType::kTime:
    case PropType::kGuid: case PropType::kServerId: case PropType::kRestriction:
    case PropType::kRuleAction: case PropType::kBinary: case PropType::kMultipleInt16:
    case PropType::kMultipleInt32: case PropType::kMultipleFloat: case PropType::kMultipleDouble:
    case PropType::kMultipleCurrency: case PropType::kMultipleAppTime:
    case PropType::kMultipleInt64: case PropType::kMultipleString8:
    case PropType::kMultipleString: case PropType::kMultipleTime:
    case PropType::kMultipleGuid: case PropType::kMultipleBinary:
      return true;
  }
  return false;
}

bool IsMultiValued(PropType type) {
  // Requiring a known type keeps an unknown value that has the 0x1000 bit from being split as a
  // list.
  return IsKnownType(type) && (static_cast<std::uint16_t>(type) & kMultipleFlag) != 0;
}

PropType ElementType(PropType type) {
  if (!IsMultiValued(type)) return type;
  return static_cast<PropType>(static_cast<std::uint16_t>(type) & ~kMultipleFlag);
}

// 0 means variable length (strings, binary, object, multi-valued) or unknown, and callers test for
// that.
std::size_t FixedSize(PropType type) {
  switch (type) {
    case PropType::kBoolean: return 1;
    case PropType::kInt16: return 2;
    case PropType::kInt32: case PropType::kFloat: case PropType::kError: return 4;
    case PropType::kDouble: case PropType::kCurrency: case PropType::kAppTime:
    case PropType::kInt64: case PropType::kTime: return 8;
    case PropType::kGuid: return 16;
    default: return 0;
  }
}

bool FitsType(PropType type, std::span<const std::byte> bytes) {
  // Fixed types must match their size exactly, single variable types accept any bytes, and
  // multi-valued ones fit only when SplitMultiple parses them without throwing Error.
  if (FixedSize(type) != 0) return bytes.size() == FixedSize(type);
  if (!IsMultiValued(type)) return true;
  try {
    SplitMultiple(type, bytes);
    return true;
  } catch (const Error&) {
    return false;  // the answer, not a failure
  }
}

}  // namespace pst::ltp
