/*
 * Builds the node-and-structure context attached to LTP errors, and throws kCorrupt errors
 * carrying it.
 */
#include "pst/ltp/corrupt.h"

namespace pst::ltp {

At AtNode(std::uint32_t nid, std::string structure) {
  At at;
  at.nid = nid;
  at.structure = std::move(structure);
  return at;
}

void ThrowCorrupt(const std::string& what, std::uint32_t nid, std::string structure) {
  throw Error(ErrorKind::kCorrupt, what, AtNode(nid, std::move(structure)));
}

}  // namespace pst::ltp
