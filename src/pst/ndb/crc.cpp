#include "pst/ndb/crc.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace pst::ndb {
namespace {

constexpr std::uint32_t kPolynomial = 0xEDB88320;
constexpr std::size_t kSlices = 16;

// Tables for slicing-by-16: block CRCs are on the hot path of every copy.
using Tables = std::array<std::array<std::uint32_t, 256>, kSlices>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t crc = i;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ kPolynomial : crc >> 1;
    tables[0][i] = crc;
  }
  for (std::size_t t = 1; t < kSlices; ++t) {
    for (std::size_t i = 0; i < 256; ++i) {
      tables[t][i] = (tables[t - 1][i] >> 8) ^ tables[0][tables[t - 1][i] & 0xFF];
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

std::uint32_t LoadLittleEndian32(const std::byte* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  if constexpr (std::endian::native == std::endian::big) value = __builtin_bswap32(value);
  return value;
}

std::uint32_t TableCrc(const std::byte* p, std::size_t left, std::uint32_t crc) {
  for (; left >= kSlices; left -= kSlices, p += kSlices) {
    const std::uint32_t a = LoadLittleEndian32(p) ^ crc;
    const std::uint32_t b = LoadLittleEndian32(p + 4);
    const std::uint32_t c = LoadLittleEndian32(p + 8);
    const std::uint32_t d = LoadLittleEndian32(p + 12);
    crc = kTables[15][a & 0xFF] ^ kTables[14][(a >> 8) & 0xFF] ^ kTables[13][(a >> 16) & 0xFF] ^
          kTables[12][a >> 24] ^ kTables[11][b & 0xFF] ^ kTables[10][(b >> 8) & 0xFF] ^
          kTables[9][(b >> 16) & 0xFF] ^ kTables[8][b >> 24] ^ kTables[7][c & 0xFF] ^
          kTables[6][(c >> 8) & 0xFF] ^ kTables[5][(c >> 16) & 0xFF] ^ kTables[4][c >> 24] ^
          kTables[3][d & 0xFF] ^ kTables[2][(d >> 8) & 0xFF] ^ kTables[1][(d >> 16) & 0xFF] ^
          kTables[0][d >> 24];
  }
  for (; left > 0; --left, ++p) {
    crc = kTables[0][(crc ^ std::to_integer<std::uint32_t>(*p)) & 0xFF] ^ (crc >> 8);
  }
  return crc;
}

#if defined(__x86_64__)
// Folding with carry-less multiplication (Intel's "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ"): four 128-bit lanes fold 64 bytes a
// step, then one lane, then a Barrett reduction to 32 bits. The constants
// are x^n mod P for the reflected polynomial, as the Linux kernel uses them.
#define PST_FOLDING __attribute__((target("pclmul,sse4.1")))

PST_FOLDING inline __m128i Load(const std::byte* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// Folds 128 bits forward by the distance `k` stands for and adds the next 128.
PST_FOLDING inline __m128i Fold(__m128i x, __m128i next, __m128i k) {
  const __m128i low = _mm_clmulepi64_si128(x, k, 0x00);
  const __m128i high = _mm_clmulepi64_si128(x, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), next);
}

// Requires: count >= 64 and a multiple of 16.
PST_FOLDING std::uint32_t FoldingCrc(const std::byte* p, std::size_t count, std::uint32_t crc) {
  const __m128i k1k2 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
  const __m128i k3k4 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
  const __m128i k5 = _mm_set_epi64x(0, 0x163cd6124);
  const __m128i poly = _mm_set_epi64x(0x1f7011641, 0x1db710641);  // mu, P'
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x0 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x1 = Load(p + 16);
  __m128i x2 = Load(p + 32);
  __m128i x3 = Load(p + 48);
  for (p += 64, count -= 64; count >= 64; p += 64, count -= 64) {
    x0 = Fold(x0, Load(p), k1k2);
    x1 = Fold(x1, Load(p + 16), k1k2);
    x2 = Fold(x2, Load(p + 32), k1k2);
    x3 = Fold(x3, Load(p + 48), k1k2);
  }
  x0 = Fold(Fold(Fold(x0, x1, k3k4), x2, k3k4), x3, k3k4);
  for (; count >= 16; p += 16, count -= 16) x0 = Fold(x0, Load(p), k3k4);
  // 128 bits to 64.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 8), _mm_clmulepi64_si128(x0, k3k4, 0x10));
  // 64 bits to 32.
  x0 = _mm_xor_si128(_mm_srli_si128(x0, 4),
                     _mm_clmulepi64_si128(_mm_and_si128(x0, low32), k5, 0x00));
  // Barrett reduction.
  __m128i t = _mm_and_si128(_mm_clmulepi64_si128(_mm_and_si128(x0, low32), poly, 0x10), low32);
  t = _mm_clmulepi64_si128(t, poly, 0x00);
  return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x0, t), 1));
}

bool HasFolding() {
  static const bool has = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return has;
}
#endif

}  // namespace

std::uint32_t ComputeCrc(std::span<const std::byte> bytes, std::uint32_t crc) {
  const std::byte* p = bytes.data();
  std::size_t left = bytes.size();
#if defined(__x86_64__)
  if (left >= 64 && HasFolding()) {
    const std::size_t folded = left / 16 * 16;
    crc = FoldingCrc(p, folded, crc);
    p += folded;
    left -= folded;
  }
#endif
  return TableCrc(p, left, crc);
}

}  // namespace pst::ndb
