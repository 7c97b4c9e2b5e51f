/*
 * Dispatches on the encryption: compressible picks the permutation's direction by `coding`, and
 * high uses the same cyclic code both ways.
 */
#include "pst/ndb/data_encoding.h"

#include <cstring>

#include "pst/ndb/cyclic_encoding.h"
#include "pst/ndb/permute_encoding.h"

namespace pst::ndb {

void CodeData(Encryption encryption, Coding coding, std::span<const std::byte> from, std::byte* to,
              Bid bid) {
  switch (encryption) {
    case Encryption::kNone:
      // Skipped in place, where the copy would be onto itself.
      if (to != from.data() && !from.empty()) std::memcpy(to, from.data(), from.size());
      return;
    case Encryption::kCompressible:
      if (coding == Coding::kEncode)
        PermuteEncode(from, to);
      else
        PermuteDecode(from, to);
      return;
    case Encryption::kHigh:
      CyclicCode(from, to, static_cast<std::uint32_t>(bid));  // its own inverse
      return;
  }
}

}  // namespace pst::ndb
