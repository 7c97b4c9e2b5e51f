#pragma once

// Where-context for LTP errors, and the throw used for bad bytes.

#include <cstdint>
#include <string>

#include "pst/error.h"

namespace pst::ltp {

At AtNode(std::uint32_t nid, std::string structure);
[[noreturn]] void ThrowCorrupt(const std::string& what, std::uint32_t nid, std::string structure);

}  // namespace pst::ltp
