/*
 * Replaces each byte that isalnum rejects with '_', one for one, so the length never changes.
 */
#include "support/row_name.h"

#include <cctype>

namespace testing_support {

std::string RowName(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

}  // namespace testing_support
