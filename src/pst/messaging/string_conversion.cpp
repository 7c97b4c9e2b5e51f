/*
 * Converts a property value to the string type of the column it fills: text is read through
 * code_page_, and for an 8-bit column it is encoded in code_page_ or, failing that, in
 * store_code_page_. replaced_characters_ only ever turns on, once a kept encoding has
 * replacements.
 */
#include "pst/messaging/string_conversion.h"

#include <utility>

#include "pst/ltp/text_encoding.h"

namespace pst::messaging {
namespace {

bool IsStringType(ltp::PropType type) {
  return type == ltp::PropType::kString || type == ltp::PropType::kString8;
}

}  // namespace

ltp::PropertyValue StringConversion::ToColumnType(const ltp::PropertyValue& value,
                                                  std::uint32_t column_tag) {
  const ltp::PropType wanted = ltp::TagType(column_tag);
  // Non-string values, and strings meant for a non-string column, come back unchanged for the
  // caller to judge.
  if (value.type() == wanted || !IsStringType(value.type()) || !IsStringType(wanted)) return value;
  const std::u16string text = value.AsString(code_page_);
  if (wanted == ltp::PropType::kString) return ltp::PropertyValue::String(column_tag, text);
  return ltp::PropertyValue(column_tag, Encode(text));
}

ltp::PropertyValue StringConversion::ToColumnType(ltp::PropertyValue&& value,
                                                  std::uint32_t column_tag) {
  if (value.type() == ltp::TagType(column_tag)) return std::move(value);
  return ToColumnType(std::as_const(value), column_tag);
}

std::vector<std::byte> StringConversion::Encode(std::u16string_view text) {
  ltp::EncodedText encoded = ltp::EncodeCodePage(text, code_page_);
  // The store's code page is tried only when it differs; if it also replaces characters, the
  // message's encoding is kept.
  if (encoded.replaced && store_code_page_ != code_page_) {
    ltp::EncodedText in_store = ltp::EncodeCodePage(text, store_code_page_);
    if (!in_store.replaced) return std::move(in_store.bytes);
  }
  replaced_characters_ = replaced_characters_ || encoded.replaced;
  return std::move(encoded.bytes);
}

}  // namespace pst::messaging
