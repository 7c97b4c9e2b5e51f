#pragma once

#include <string>
#include <string_view>

namespace com {

// UTF-16 is the text of every dispatch call; these convert at the edges where
// a byte string is needed (exception texts, files). Invalid sequences become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

}  // namespace com
