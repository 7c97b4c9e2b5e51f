/*
 * Codes bytes through the permute encode or decode table. On x86-64 CPUs that have the vector
 * lookup, it handles 64 bytes per step with masked loads and stores. Otherwise it uses a PairTable
 * built on first use for each table, which looks up two bytes at once inside 8-byte words and then
 * finishes the tail one byte at a time. Every path reads a chunk before writing it, so `to` may
 * equal `from`.
 */
#include "pst/ndb/permute_encoding.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pst/ndb/encoding_tables.h"
#include "pst/ndb/vector_lookup.h"

namespace pst::ndb {
namespace {

// The byte table widened to two bytes at a time: half the lookups, and at
// 128 KiB it still sits in the cache. For CPUs without the vector lookup.
class PairTable {
 public:
  // Entry p holds the table's byte for p's low byte in its low half and the byte for p's high byte
  // in its high half: pair 0x0102 gives bytes[0x02] | bytes[0x01] << 8.
  explicit PairTable(const std::array<std::uint8_t, 256>& bytes) : pairs_(65536) {
    for (std::uint32_t pair = 0; pair < pairs_.size(); ++pair) {
      pairs_[pair] = static_cast<std::uint16_t>(bytes[pair & 0xFF] | bytes[pair >> 8] << 8);
    }
  }

  // The pairs are read and written little-endian.
  static_assert(std::endian::native == std::endian::little);

  void Substitute(std::span<const std::byte> from, std::byte* to) const {
    const std::byte* p = from.data();
    std::size_t left = from.size();
    // Each 8-byte word is read as four little-endian pairs, and the whole word is loaded before
    // any byte is stored.
    for (; left >= 8; left -= 8, p += 8, to += 8) {
      std::uint64_t in;
      std::memcpy(&in, p, sizeof in);
      const std::uint64_t out =
          std::uint64_t{pairs_[in & 0xFFFF]} | std::uint64_t{pairs_[(in >> 16) & 0xFFFF]} << 16 |
          std::uint64_t{pairs_[(in >> 32) & 0xFFFF]} << 32 | std::uint64_t{pairs_[in >> 48]} << 48;
      std::memcpy(to, &out, sizeof out);
    }
    // A lone byte b indexes entry b, whose high byte is 0, so its low half is bytes[b].
    for (; left > 0; --left, ++p, ++to) {
      *to = static_cast<std::byte>(pairs_[std::to_integer<std::uint8_t>(*p)] & 0xFF);
    }
  }

 private:
  std::vector<std::uint16_t> pairs_;
};

#if defined(__x86_64__)
PST_VECTOR_LOOKUP void VectorSubstitute(const std::array<std::uint8_t, 256>& bytes,
                                        std::span<const std::byte> from, std::byte* to) {
  const VectorTable table = LoadVectorTable(bytes);
  const std::byte* p = from.data();
  // The mask limits the load and store to the bytes that remain, and the pointers then advance by
  // at most 64: with 70 bytes there are two steps, 64 and then 6.
  for (std::size_t left = from.size(); left > 0;) {
    const __mmask64 lanes = LanesFor(left);
    const __m512i in = _mm512_maskz_loadu_epi8(lanes, p);
    _mm512_mask_storeu_epi8(to, lanes, Lookup(table, in));
    const std::size_t done = left < 64 ? left : 64;
    left -= done;
    p += done;
    to += done;
  }
}
#endif

void Substitute(const std::array<std::uint8_t, 256>& bytes, std::span<const std::byte> from,
                std::byte* to) {
#if defined(__x86_64__)
  if (HasVectorLookup()) return VectorSubstitute(bytes, from, to);
#endif
  // Static locals are built once on the first scalar call; C++ makes that initialization
  // thread-safe.
  static const PairTable encode(kEncodeTable);
  static const PairTable decode(kDecodeTable);
  (&bytes == &kEncodeTable ? encode : decode).Substitute(from, to);
}

}  // namespace

void PermuteEncode(std::span<const std::byte> from, std::byte* to) {
  Substitute(kEncodeTable, from, to);
}

void PermuteDecode(std::span<const std::byte> from, std::byte* to) {
  Substitute(kDecodeTable, from, to);
}

}  // namespace pst::ndb
