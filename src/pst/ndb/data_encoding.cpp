#include "pst/ndb/data_encoding.h"

#include "pst/ndb/cyclic_encoding.h"
#include "pst/ndb/permute_encoding.h"

namespace pst::ndb {

void CodeData(Encryption encryption, Coding coding, std::span<std::byte> bytes, Bid bid) {
  switch (encryption) {
    case Encryption::kNone:
      return;
    case Encryption::kCompressible:
      if (coding == Coding::kEncode)
        PermuteEncode(bytes);
      else
        PermuteDecode(bytes);
      return;
    case Encryption::kHigh:
      CyclicCode(bytes, static_cast<std::uint32_t>(bid));  // its own inverse
      return;
  }
}

}  // namespace pst::ndb
