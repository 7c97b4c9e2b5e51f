#pragma once

// Moves string values between the two string types (kString8 and kString)
// for one message or folder: 8-bit text is read in its code page and written
// in it where it holds the text, else in the store's; a character neither
// holds becomes '?', and the conversion remembers that it happened.
// Values already of the wanted type pass as they are, byte for byte.

#include <cstdint>
#include <string_view>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::messaging {

class StringConversion {
 public:
  StringConversion(std::uint32_t code_page, std::uint32_t store_code_page)
      : code_page_(code_page), store_code_page_(store_code_page) {}

  // The value in a string column's type; any other value as it is.
  ltp::PropertyValue ToColumnType(const ltp::PropertyValue& value, std::uint32_t column_tag);
  ltp::PropertyValue ToColumnType(ltp::PropertyValue&& value, std::uint32_t column_tag);

  std::uint32_t code_page() const { return code_page_; }
  bool replaced_characters() const { return replaced_characters_; }

 private:
  std::vector<std::byte> Encode(std::u16string_view text);

  std::uint32_t code_page_;
  std::uint32_t store_code_page_;
  bool replaced_characters_ = false;
};

}  // namespace pst::messaging
