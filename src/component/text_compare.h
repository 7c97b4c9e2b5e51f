#pragma once

#include <string_view>

namespace component {

// Compares names as the mail client does, ignoring letter case (simple
// one-to-one case folding of the Latin, Greek and Cyrillic letters).
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b);

}  // namespace component
