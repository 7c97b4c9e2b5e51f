// The CRC, the block signature and both block encodings against known
// answers, and the encodings' round trips.

#include <gtest/gtest.h>

#include <string_view>

#include "ndb_test_files.h"
#include "pst/ndb/block_signature.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/cyclic_encoding.h"
#include "pst/ndb/data_encoding.h"
#include "pst/ndb/encoding_tables.h"
#include "pst/ndb/permute_encoding.h"

namespace pst::ndb {
namespace {

std::vector<std::byte> Bytes(std::string_view text) {
  std::vector<std::byte> bytes;
  for (char c : text) bytes.push_back(static_cast<std::byte>(c));
  return bytes;
}

TEST(Crc, MatchesKnownAnswers) {
  struct Row {
    const char* name;
    std::vector<std::byte> input;
    std::uint32_t expected;
  };
  // Computed with a bitwise implementation of the CRC of [MS-PST] 5.3 (start
  // 0, no final inversion), independent of the table-driven one tested here.
  const Row rows[] = {
      {"empty", {}, 0x00000000},
      {"zeros", std::vector<std::byte>(16), 0x00000000},
      {"digits", Bytes("123456789"), 0x2DFD2D88},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ComputeCrc(row.input), row.expected);
  }
}

// A bit at a time, straight from the definition: the reference for the
// table-driven and the carry-less multiplication paths.
std::uint32_t BitwiseCrc(std::span<const std::byte> bytes) {
  std::uint32_t crc = 0;
  for (std::byte b : bytes) {
    crc ^= std::to_integer<std::uint32_t>(b);
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
  }
  return crc;
}

TEST(Crc, AgreesWithTheDefinitionForEveryLengthAndAlignment) {
  const auto bytes = testing::Pattern(9000, 11);
  const std::span<const std::byte> all(bytes);
  for (std::size_t length = 0; length <= 300; ++length) {
    for (std::size_t start : {0u, 1u, 7u}) {
      ASSERT_EQ(ComputeCrc(all.subspan(start, length)), BitwiseCrc(all.subspan(start, length)))
          << "length " << length << " start " << start;
    }
  }
  EXPECT_EQ(ComputeCrc(all), BitwiseCrc(all));
}

TEST(Crc, ContinuesAcrossPieces) {
  const auto bytes = testing::Pattern(1000, 7);
  const std::span<const std::byte> all(bytes);
  for (std::size_t cut : {0u, 1u, 15u, 16u, 17u, 999u}) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(ComputeCrc(all.subspan(cut), ComputeCrc(all.first(cut))), ComputeCrc(all));
  }
}

TEST(BlockSignature, FoldsOffsetAndId) {
  // The density list of outlookpstrs_Empty.pst: ib 0x4200, bid 0x17F, wSig 0x437F.
  EXPECT_EQ(ComputeSignature(0x4200, 0x17F), 0x437F);
  EXPECT_EQ(ComputeSignature(0x12345678, 0), 0x1234 ^ 0x5678);
  EXPECT_EQ(ComputeSignature(0x1'0000'0000, 0), 0) << "only the low 32 bits count";
}

TEST(PermuteEncoding, MatchesTheTableAndRoundTrips) {
  std::vector<std::byte> bytes{std::byte{0x00}, std::byte{0x01}, std::byte{0xFF}};
  PermuteEncode(bytes);
  // mpbbR[0], mpbbR[1], mpbbR[255] of [MS-PST] 5.1.
  EXPECT_EQ(bytes, (std::vector<std::byte>{std::byte{0x41}, std::byte{0x36}, std::byte{0x3D}}));
  const auto original = testing::Pattern(4096, 3);
  auto coded = original;
  PermuteEncode(coded);
  EXPECT_NE(coded, original);
  PermuteDecode(coded);
  EXPECT_EQ(coded, original);
}

TEST(PermuteEncoding, SubstitutesEveryByteAtEveryLength) {
  // Past 128 bytes: whole 64-byte vectors and the tails after them.
  const auto original = testing::Pattern(200, 13);
  for (std::size_t length = 0; length <= original.size(); ++length) {
    SCOPED_TRACE(length);
    std::vector<std::byte> coded(original.begin(),
                                 original.begin() + static_cast<std::ptrdiff_t>(length));
    PermuteEncode(coded);
    for (std::size_t i = 0; i < length; ++i) {
      ASSERT_EQ(coded[i],
                static_cast<std::byte>(kEncodeTable[std::to_integer<std::uint8_t>(original[i])]));
    }
  }
}

TEST(CyclicEncoding, IsItsOwnInverseForEveryKey) {
  const auto original = testing::Pattern(1000, 5);
  for (std::uint32_t key : {0u, 1u, 0x4u, 0xFFFFu, 0x10000u, 0xDEADBEEFu}) {
    SCOPED_TRACE(key);
    auto coded = original;
    CyclicCode(coded, key);
    EXPECT_NE(coded, original);
    CyclicCode(coded, key);
    EXPECT_EQ(coded, original);
  }
}

// The byte-at-a-time definition of [MS-PST] 5.2 (CryptCyclic).
std::vector<std::byte> CyclicByDefinition(std::vector<std::byte> bytes, std::uint32_t key) {
  auto rotor = static_cast<std::uint16_t>((key ^ (key >> 16)) & 0xFFFF);
  for (std::byte& b : bytes) {
    const auto low = static_cast<std::uint8_t>(rotor);
    const auto high = static_cast<std::uint8_t>(rotor >> 8);
    std::uint8_t value = kEncodeTable[static_cast<std::uint8_t>(std::to_integer<int>(b) + low)];
    value = kMixTable[static_cast<std::uint8_t>(value + high)];
    value = kDecodeTable[static_cast<std::uint8_t>(value - high)];
    b = static_cast<std::byte>(value - low);
    ++rotor;
  }
  return bytes;
}

TEST(CyclicEncoding, MatchesTheDefinitionAtEveryLengthAndRotorWrap) {
  const auto original = testing::Pattern(300, 17);
  // Keys whose rotors start just below a low-byte wrap and at the 16-bit wrap.
  for (std::uint32_t key : {0u, 0xF0u, 0xFFC1u, 0xFFFFu, 0x1234ABCDu}) {
    for (std::size_t length = 0; length <= original.size(); length += 7) {
      SCOPED_TRACE(::testing::Message() << "key " << key << " length " << length);
      std::vector<std::byte> bytes(original.begin(),
                                   original.begin() + static_cast<std::ptrdiff_t>(length));
      const auto expected = CyclicByDefinition(bytes, key);
      CyclicCode(bytes, key);
      ASSERT_EQ(bytes, expected);
    }
  }
}

TEST(CyclicEncoding, DependsOnTheKey) {
  auto a = testing::Pattern(64, 9);
  auto b = a;
  CyclicCode(a, 4);
  CyclicCode(b, 8);
  EXPECT_NE(a, b);
}

TEST(CyclicEncoding, NextKeyCodingAlikeIsTheFirstOfItsKind) {
  const auto original = testing::Pattern(200, 3);
  struct Case {
    std::uint32_t like, from;
  };
  // From below, at and past the like key itself, across a 2^16 step, and near 2^32.
  for (const Case& row : std::initializer_list<Case>{{0x48, 0},
                                                     {0x48, 0x48},
                                                     {0x1234ABC8, 0x1234ABCC},
                                                     {0x0001FFFC, 0x00020000},
                                                     {0x00400004, 0x7FFF0010},
                                                     {0xDEADBEE4, 0xFFFC0000}}) {
    SCOPED_TRACE(::testing::Message() << std::hex << row.like << " from " << row.from);
    auto expected = original;
    CyclicCode(expected, row.like);
    const auto key = NextKeyCodingAlike(row.like, row.from);
    ASSERT_TRUE(key.has_value());
    EXPECT_GE(*key, row.from);
    EXPECT_EQ(*key & 3, 0u);
    auto coded = original;
    CyclicCode(coded, *key);
    EXPECT_EQ(coded, expected);
    // None before it: every candidate skipped codes otherwise or is not a data block's id.
    for (std::uint64_t other = row.from; other < *key; other += 4) {
      auto bytes = original;
      CyclicCode(bytes, static_cast<std::uint32_t>(other));
      ASSERT_NE(bytes, expected) << std::hex << other;
    }
  }
  // Past the last key of its kind below 2^32.
  EXPECT_EQ(NextKeyCodingAlike(0x48, 0xFFFFFFF0), std::nullopt);
  EXPECT_EQ(NextKeyCodingAlike(0xDEADBEE4, 0xFFFE0000), std::nullopt);
}

// Coding on the way into another buffer (as a block goes into the write
// buffer) gives what coding a copy in place gives, writes nothing past the
// end and leaves the source as it was.
TEST(DataEncoding, CodesIntoAnotherBufferAsInPlace) {
  const auto original = testing::Pattern(300, 23);
  const std::byte kUntouched{0xA5};
  for (Encryption encryption : {Encryption::kNone, Encryption::kCompressible, Encryption::kHigh}) {
    for (Coding coding : {Coding::kEncode, Coding::kDecode}) {
      for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 200u, 300u}) {
        SCOPED_TRACE(::testing::Message()
                     << "encryption " << static_cast<int>(encryption) << " coding "
                     << static_cast<int>(coding) << " length " << length);
        const std::span<const std::byte> from(original.data(), length);
        std::vector<std::byte> in_place(from.begin(), from.end());
        CodeData(encryption, coding, in_place, in_place.data(), 0xFFC4);
        std::vector<std::byte> into(length + 1, kUntouched);
        CodeData(encryption, coding, from, into.data(), 0xFFC4);
        EXPECT_EQ(into.back(), kUntouched);
        into.pop_back();
        EXPECT_EQ(into, in_place);
      }
    }
  }
  EXPECT_EQ(original, testing::Pattern(300, 23));
}

}  // namespace
}  // namespace pst::ndb
