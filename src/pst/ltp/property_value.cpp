// PropertyValue: a property's tag and its value in the stored encoding.

#include <bit>
#include <cstdio>
#include <cstring>

#include "pst/byte_reader.h"
#include "pst/ltp/ltp.h"
#include "pst/ltp/multi_value.h"
#include "pst/ltp/text_encoding.h"

namespace pst::ltp {
namespace {

// Writes the low `size` bytes least significant first and drops the rest; 0x1234 with size 2 gives
// 34 12.
std::vector<std::byte> LittleEndian(std::uint64_t value, std::size_t size) {
  std::vector<std::byte> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::byte>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Drops every trailing NUL code unit, so "ab\0\0" becomes "ab"; NULs inside the text stay.
std::u16string WithoutTrailingNuls(std::u16string text) {
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

// Every read of the wrong kind or size throws kCorrupt naming the tag in hex; snprintf cuts longer
// text to fit the 96-byte buffer.
[[noreturn]] void WrongType(const PropertyValue& value, const char* wanted) {
  char text[96];
  std::snprintf(text, sizeof text, "property 0x%08X cannot be read as %s", value.tag(), wanted);
  throw Error(ErrorKind::kCorrupt, text);
}

ByteReader ValueReader(const PropertyValue& value) { return ByteReader(value.bytes(), "property value"); }

}  // namespace

PropertyValue::PropertyValue(std::uint32_t tag, std::vector<std::byte> bytes)
    : tag_(tag), bytes_(std::move(bytes)) {}

std::int32_t PropertyValue::AsInt32() const {
  switch (type()) {
    // kBoolean, kInt16, kInt32 and kError are read by their fixed size, and a byte count that
    // differs is reported instead of read.
    case PropType::kBoolean: case PropType::kInt16: case PropType::kInt32: case PropType::kError: {
      std::size_t size = FixedSize(type());
      if (bytes_.size() != size) WrongType(*this, "a 32-bit integer (size)");
      std::uint64_t raw = size == 1 ? std::to_integer<std::uint8_t>(bytes_[0])
                                    : size == 2 ? ValueReader(*this).U16(0) : ValueReader(*this).U32(0);
      // Only 2-byte values are sign-extended, so 0xFFFF gives -1; a 1-byte boolean stays in
      // 0..255, and 4-byte values are reinterpreted as int32.
      return size == 2 ? static_cast<std::int16_t>(raw) : static_cast<std::int32_t>(raw);
    }
    default:
      WrongType(*this, "a 32-bit integer");
  }
}

std::int64_t PropertyValue::AsInt64() const {
  switch (type()) {
    case PropType::kInt64: case PropType::kCurrency: case PropType::kTime:
      if (bytes_.size() != 8) WrongType(*this, "a 64-bit integer (size)");
      return static_cast<std::int64_t>(ValueReader(*this).U64(0));
    default:
      // Other types fall back to AsInt32, so a kInt32 widens to 64 bits and a non-integer type
      // throws there.
      return AsInt32();
  }
}

// Any nonzero integer reading is true; floating-point and string types throw through AsInt64.
bool PropertyValue::AsBool() const { return AsInt64() != 0; }

double PropertyValue::AsDouble() const {
  // Type and size must both match, and a kFloat is widened to double.
  if (type() == PropType::kFloat && bytes_.size() == 4)
    return std::bit_cast<float>(ValueReader(*this).U32(0));
  if ((type() == PropType::kDouble || type() == PropType::kAppTime) && bytes_.size() == 8)
    return std::bit_cast<double>(ValueReader(*this).U64(0));
  WrongType(*this, "a floating-point number");
}

std::int64_t PropertyValue::AsTime() const {
  // Unlike AsInt64, only kTime is accepted here, though kInt64 and kCurrency share the same 8-byte
  // layout.
  if (type() != PropType::kTime) WrongType(*this, "a time");
  return AsInt64();
}

Guid PropertyValue::AsGuid() const {
  if (type() != PropType::kGuid || bytes_.size() != 16) WrongType(*this, "a GUID");
  Guid guid;
  // The 16 bytes are copied as stored, with no reordering of fields.
  std::memcpy(guid.data(), bytes_.data(), guid.size());
  return guid;
}

std::u16string PropertyValue::AsString(std::uint32_t code_page) const {
  // kString decodes as UTF-16LE and ignores code_page; only kString8 uses it.
  if (type() == PropType::kString) return WithoutTrailingNuls(DecodeUtf16Le(bytes_));
  if (type() == PropType::kString8) return WithoutTrailingNuls(DecodeCodePage(bytes_, code_page));
  WrongType(*this, "a string");
}

std::uint32_t PropertyValue::ObjectNid() const {
  // An object value is 8 bytes, with the NID at offset 0 and the size at offset 4, as Object below
  // writes them.
  if (type() != PropType::kObject || bytes_.size() != 8) WrongType(*this, "an object");
  return ValueReader(*this).U32(0);
}

std::uint32_t PropertyValue::ObjectSize() const {
  if (type() != PropType::kObject || bytes_.size() != 8) WrongType(*this, "an object");
  return ValueReader(*this).U32(4);
}

std::vector<PropertyValue> PropertyValue::Elements() const {
  if (!IsMultiValued(type())) WrongType(*this, "a multi-valued property");
  // Each element keeps this property's id with the multiple flag cleared, so kMultipleString
  // elements carry kString tags.
  std::uint32_t element_tag = MakeTag(id(), ElementType(type()));
  std::vector<PropertyValue> elements;
  for (std::vector<std::byte>& bytes : SplitMultiple(type(), bytes_))
    elements.emplace_back(element_tag, std::move(bytes));
  return elements;
}

PropertyValue PropertyValue::Int16(std::uint32_t tag, std::int16_t value) {
  // The unsigned cast keeps two's complement, so -2 is stored as FE FF.
  return {tag, LittleEndian(static_cast<std::uint16_t>(value), 2)};
}
PropertyValue PropertyValue::Int32(std::uint32_t tag, std::int32_t value) {
  return {tag, LittleEndian(static_cast<std::uint32_t>(value), 4)};
}
PropertyValue PropertyValue::Int64(std::uint32_t tag, std::int64_t value) {
  return {tag, LittleEndian(static_cast<std::uint64_t>(value), 8)};
}
// A boolean is one byte, 0 or 1, which AsInt32 reads back by its fixed size.
PropertyValue PropertyValue::Bool(std::uint32_t tag, bool value) { return {tag, LittleEndian(value ? 1 : 0, 1)}; }
PropertyValue PropertyValue::Double(std::uint32_t tag, double value) {
  return {tag, LittleEndian(std::bit_cast<std::uint64_t>(value), 8)};
}
PropertyValue PropertyValue::Float(std::uint32_t tag, float value) {
  return {tag, LittleEndian(std::bit_cast<std::uint32_t>(value), 4)};
}
// A time is stored with exactly the bytes of an Int64 of the same count.
PropertyValue PropertyValue::Time(std::uint32_t tag, std::int64_t filetime) { return Int64(tag, filetime); }
PropertyValue PropertyValue::String(std::uint32_t tag, std::u16string_view text) {
  return {tag, EncodeUtf16Le(text)};
}
PropertyValue PropertyValue::String8(std::uint32_t tag, std::string_view bytes) {
  // The bytes are kept as given, with no code page conversion and no terminator added.
  auto data = std::as_bytes(std::span(bytes.data(), bytes.size()));
  return {tag, {data.begin(), data.end()}};
}
PropertyValue PropertyValue::Binary(std::uint32_t tag, std::span<const std::byte> bytes) {
  return {tag, {bytes.begin(), bytes.end()}};
}
PropertyValue PropertyValue::FromGuid(std::uint32_t tag, const Guid& guid) {
  return {tag, {guid.begin(), guid.end()}};
}
PropertyValue PropertyValue::Object(std::uint32_t tag, std::uint32_t nid, std::uint32_t size) {
  std::vector<std::byte> bytes = LittleEndian(nid, 4);
  std::vector<std::byte> size_bytes = LittleEndian(size, 4);
  bytes.insert(bytes.end(), size_bytes.begin(), size_bytes.end());
  return {tag, std::move(bytes)};
}
PropertyValue PropertyValue::Multiple(std::uint32_t tag, std::span<const PropertyValue> elements) {
  std::vector<std::vector<std::byte>> parts;
  // Only the element bytes are used; element tags are ignored, and the joined encoding follows the
  // type in `tag`.
  for (const PropertyValue& element : elements) parts.emplace_back(element.bytes_);
  return {tag, JoinMultiple(TagType(tag), parts)};
}

}  // namespace pst::ltp
