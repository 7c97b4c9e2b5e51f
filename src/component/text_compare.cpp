/*
 * Compares UTF-16 strings one code unit at a time, after folding each unit to its small letter by
 * fixed code ranges. Units outside those ranges must match exactly.
 */
#include "component/text_compare.h"

namespace component {
namespace {

char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 0x20;
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 0x20;  // Latin-1
  // Latin Extended-A: capital and small letters alternate, the capital first.
  const bool even_capital = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
  const bool odd_capital = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
  // For example, 0x100 (even) folds to 0x101 and 0x139 (odd) folds to 0x13A. 0x130 is left as it
  // stands.
  if ((even_capital && c % 2 == 0 && c != 0x130) || (odd_capital && c % 2 == 1)) return c + 1;
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 0x20;  // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                // Cyrillic
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;
  return c;
}

}  // namespace

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
  // Strings of different lengths never match, whatever their letters.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  return true;
}

}  // namespace component
