#pragma once

// 256-entry byte tables looked up 64 bytes at a time with AVX-512 VBMI (two
// 128-entry permutes, picked by each index's top bit), for the encodings that
// every block of a copy passes through. Callers check HasVectorLookup() first.

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__)
#include <immintrin.h>
#define PST_VECTOR_LOOKUP __attribute__((target("avx512f,avx512bw,avx512vbmi")))
#endif

namespace pst::ndb {

#if defined(__x86_64__)
inline bool HasVectorLookup() {
  static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vbmi");
  return has;
}

struct VectorTable {
  __m512i quarters[4];
};

PST_VECTOR_LOOKUP inline VectorTable LoadVectorTable(const std::array<std::uint8_t, 256>& table) {
  VectorTable loaded;
  for (int i = 0; i < 4; ++i) loaded.quarters[i] = _mm512_loadu_si512(table.data() + 64 * i);
  return loaded;
}

PST_VECTOR_LOOKUP inline __m512i Lookup(const VectorTable& table, __m512i index) {
  const __m512i low = _mm512_permutex2var_epi8(table.quarters[0], index, table.quarters[1]);
  const __m512i high = _mm512_permutex2var_epi8(table.quarters[2], index, table.quarters[3]);
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(index), low, high);
}

// The lanes of the 64 bytes at `count` bytes from the end (all when count >= 64).
PST_VECTOR_LOOKUP inline __mmask64 LanesFor(std::size_t count) {
  return count >= 64 ? ~__mmask64{0} : (__mmask64{1} << count) - 1;
}
#else
inline bool HasVectorLookup() { return false; }
#endif

}  // namespace pst::ndb
