/*
 * Codes bytes with a 16-bit rotor folded out of the key: each byte passes through three table
 * lookups offset by the rotor's low and high bytes, and the rotor then steps by one for the next
 * byte. CyclicCode takes the 64-lane vector loop when HasVectorLookup reports support, otherwise
 * the byte loop. NextKeyCodingAlike searches for other keys that fold to the same rotor.
 */
#include "pst/ndb/cyclic_encoding.h"

#include "pst/ndb/encoding_tables.h"
#include "pst/ndb/vector_lookup.h"

namespace pst::ndb {
namespace {

// The rotor is 16 bits, so its high byte carries from the low one: rotor 0x12FF codes a byte with
// low 0xFF and high 0x12, and the next byte gets 0x1300.
void ByteCyclicCode(std::span<const std::byte> from, std::byte* to, std::uint16_t rotor) {
  for (const std::byte b : from) {
    const auto low = static_cast<std::uint8_t>(rotor);
    const auto high = static_cast<std::uint8_t>(rotor >> 8);
    auto value = std::to_integer<std::uint8_t>(b);
    // The uint8_t casts wrap each sum or difference mod 256, so every index stays inside a
    // 256-entry table.
    value = kEncodeTable[static_cast<std::uint8_t>(value + low)];
    value = kMixTable[static_cast<std::uint8_t>(value + high)];
    value = kDecodeTable[static_cast<std::uint8_t>(value - high)];
    *to++ = static_cast<std::byte>(static_cast<std::uint8_t>(value - low));
    ++rotor;
  }
}

#if defined(__x86_64__)
// The byte loop 64 lanes at a time: lane i uses rotor + i, whose high byte
// steps up in the lanes where the low byte wrapped.
PST_VECTOR_LOOKUP void VectorCyclicCode(std::span<const std::byte> from, std::byte* to,
                                        std::uint16_t rotor) {
  const VectorTable encode = LoadVectorTable(kEncodeTable);
  const VectorTable mix = LoadVectorTable(kMixTable);
  const VectorTable decode = LoadVectorTable(kDecodeTable);
  alignas(64) std::uint8_t steps[64];
  // Lane offsets 0 to 63, added to the low byte of the rotor that starts this pass.
  for (int i = 0; i < 64; ++i) steps[i] = static_cast<std::uint8_t>(i);
  const __m512i step = _mm512_load_si512(steps);
  const __m512i one = _mm512_set1_epi8(1);
  const std::byte* in = from.data();
  for (std::size_t left = from.size(); left > 0;) {
    const auto low_start = static_cast<std::uint8_t>(rotor);
    const __m512i low = _mm512_add_epi8(_mm512_set1_epi8(static_cast<char>(low_start)), step);
    // Lane i wraps when low_start + i passes 255. With low_start 240, lanes 16 to 63 have wrapped:
    // their low byte runs 0, 1, and so on, and their high byte is one more.
    const __mmask64 wrapped =
        _mm512_cmpgt_epu8_mask(step, _mm512_set1_epi8(static_cast<char>(255 - low_start)));
    const __m512i high_start = _mm512_set1_epi8(static_cast<char>(rotor >> 8));
    const __m512i high = _mm512_mask_add_epi8(high_start, wrapped, high_start, one);
    const __mmask64 lanes = LanesFor(left);
    // On the last, shorter pass the masked load zero-fills the lanes past the input, and the
    // masked store writes only the lanes that hold input.
    __m512i value = _mm512_maskz_loadu_epi8(lanes, in);
    value = Lookup(encode, _mm512_add_epi8(value, low));
    value = Lookup(mix, _mm512_add_epi8(value, high));
    value = Lookup(decode, _mm512_sub_epi8(value, high));
    _mm512_mask_storeu_epi8(to, lanes, _mm512_sub_epi8(value, low));
    const std::size_t done = left < 64 ? left : 64;
    left -= done;
    in += done;
    to += done;
    // Wraps mod 2^16, as the byte loop's per-byte increment does.
    rotor = static_cast<std::uint16_t>(rotor + 64);
  }
}
#endif

// XORs the two halves: key 0x00010004 gives rotor 0x0005.
std::uint16_t RotorOf(std::uint32_t key) {
  return static_cast<std::uint16_t>((key ^ (key >> 16)) & 0xFFFF);
}

}  // namespace

std::optional<std::uint32_t> NextKeyCodingAlike(std::uint32_t like, std::uint32_t from) {
  const std::uint16_t rotor = RotorOf(like);
  // For each high half there is one low half giving the rotor.
  for (std::uint32_t high = from >> 16; high <= 0xFFFF; ++high) {
    // The low half is rotor ^ high, so the key folds back to the rotor. For rotor 0x0005 and high
    // 1, the key is 0x00010004.
    const std::uint32_t key = (high << 16) | ((rotor ^ high) & 0xFFFF);
    // Keys with either of the two low bits set are skipped, and so is the first high half's key
    // when it falls below `from`. `high` is 32 bits wide, so the loop ends after 0xFFFF rather
    // than wrapping.
    if ((key & 3) == 0 && key >= from) return key;
  }
  return std::nullopt;
}

void CyclicCode(std::span<const std::byte> from, std::byte* to, std::uint32_t key) {
  const std::uint16_t rotor = RotorOf(key);
#if defined(__x86_64__)
  if (HasVectorLookup()) return VectorCyclicCode(from, to, rotor);
#endif
  ByteCyclicCode(from, to, rotor);
}

}  // namespace pst::ndb
