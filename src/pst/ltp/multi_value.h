#pragma once

// Multi-valued property values, [MS-PST] 2.3.3.4.
//   Fixed-size element types: the elements packed one after another.
//   Variable-size element types: 0 ulCount u32 | 4 rgulDataOffsets u32[ulCount] |
//   data items; item i spans offset i to offset i+1 (or the end).

#include <span>
#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::ltp {

// Throws kCorrupt when the bytes do not hold a value of this multi-valued type.
std::vector<std::vector<std::byte>> SplitMultiple(PropType type, std::span<const std::byte> bytes);
std::vector<std::byte> JoinMultiple(PropType type, std::span<const std::vector<std::byte>> elements);

}  // namespace pst::ltp
