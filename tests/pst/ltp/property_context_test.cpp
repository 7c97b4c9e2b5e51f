/*
 * Round-trips property contexts through PropertyContextBuilder and PropertyContext in both file
 * formats. The tests cover values of every property type, values small enough to stay in the heap
 * and values large enough to need subnodes, and the typed accessors. They also cover streamed
 * reads of a multi-megabyte value, copying a stream into a new subnode, and a context that spans
 * many blocks. Each test builds NodeContent, wraps it in a MemoryNode and reads it back. Several
 * also run CheckNode to confirm the built node breaks no rule.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "pst/ltp/ltp.h"

namespace pst::ltp {
namespace {

// Byte i is (i*31 + seed) mod 256, so Bytes(3) gives 1, 32, 63. Two calls with the same arguments
// always compare equal.
std::vector<std::byte> Bytes(std::size_t size, int seed = 1) {
  std::vector<std::byte> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::byte>((i * 31 + seed) & 0xFF);
  return bytes;
}

// The empty middle element makes the multi-valued encoding carry a zero-length string between two
// non-empty ones.
PropertyValue Strings(std::uint16_t id) {
  std::vector<PropertyValue> elements = {PropertyValue::String(MakeTag(id, PropType::kString), u"one"),
                                         PropertyValue::String(MakeTag(id, PropType::kString), u""),
                                         PropertyValue::String(MakeTag(id, PropType::kString), u"three")};
  // The element tags use the single-valued type, while the outer value carries the multi-valued
  // type.
  return PropertyValue::Multiple(MakeTag(id, PropType::kMultipleString), elements);
}

// One negative element checks that sign survives packing into the multi-valued buffer.
PropertyValue Int32s(std::uint16_t id) {
  std::vector<PropertyValue> elements = {PropertyValue::Int32(MakeTag(id, PropType::kInt32), 7),
                                         PropertyValue::Int32(MakeTag(id, PropType::kInt32), -9)};
  return PropertyValue::Multiple(MakeTag(id, PropType::kMultipleInt32), elements);
}

// One value of every property type, some sized to land inline, in the heap or in a subnode.
std::vector<PropertyValue> EveryType() {
  // Bytes 1 to 16 rather than zeros, so a swapped or dropped byte changes the value; the accessor
  // test checks that the last byte is 16.
  Guid guid{};
  for (std::size_t i = 0; i < guid.size(); ++i) guid[i] = static_cast<std::byte>(i + 1);
  // Ids rise from 0x1001 to 0x1025 in list order. The binary values of 3580 and 3581 bytes
  // straddle the heap limit: the round-trip test counts the 3581-byte value among the subnodes,
  // but not the 3580-byte one. The 5000-character string takes 10000 bytes and also lands in a
  // subnode. Raw-byte constructors cover the multi-valued fixed-size types and types the builder
  // has no named helper for, including one unknown type code.
  return {
      PropertyValue::Int16(MakeTag(0x1001, PropType::kInt16), -5),
      PropertyValue::Int32(MakeTag(0x1002, PropType::kInt32), 123456789),
      PropertyValue::Float(MakeTag(0x1003, PropType::kFloat), 1.5f),
      PropertyValue::Double(MakeTag(0x1004, PropType::kDouble), -2.25),
      PropertyValue::Int64(MakeTag(0x1005, PropType::kCurrency), 1234567890123),
      PropertyValue::Double(MakeTag(0x1006, PropType::kAppTime), 45000.5),
      PropertyValue::Int32(MakeTag(0x1007, PropType::kError), static_cast<std::int32_t>(0x8004010F)),
      PropertyValue::Bool(MakeTag(0x1008, PropType::kBoolean), true),
      PropertyValue::Object(MakeTag(0x1009, PropType::kObject), 0x8025, 4096),
      PropertyValue::Int64(MakeTag(0x100A, PropType::kInt64), -77),
      PropertyValue::String8(MakeTag(0x100B, PropType::kString8), "8-bit \xE9t\xE9"),
      PropertyValue::String(MakeTag(0x100C, PropType::kString), u"Unicode \u00e9t\u00e9 \u4e2d"),
      PropertyValue::Time(MakeTag(0x100D, PropType::kTime), 133000000000000000),
      PropertyValue::FromGuid(MakeTag(0x100E, PropType::kGuid), guid),
      PropertyValue::Binary(MakeTag(0x100F, PropType::kBinary), Bytes(100)),
      PropertyValue::Binary(MakeTag(0x1010, PropType::kBinary), {}),
      PropertyValue::Binary(MakeTag(0x1011, PropType::kBinary), Bytes(3580)),
      PropertyValue::Binary(MakeTag(0x1012, PropType::kBinary), Bytes(3581)),
      PropertyValue::Binary(MakeTag(0x1013, PropType::kBinary), Bytes(40000)),
      PropertyValue::String(MakeTag(0x1014, PropType::kString), std::u16string(5000, u'x')),
      Strings(0x1015),
      Int32s(0x1016),
      PropertyValue(MakeTag(0x1017, PropType::kMultipleInt16), Bytes(6)),
      PropertyValue(MakeTag(0x1018, PropType::kMultipleFloat), Bytes(8)),
      PropertyValue(MakeTag(0x1019, PropType::kMultipleDouble), Bytes(16)),
      PropertyValue(MakeTag(0x101A, PropType::kMultipleCurrency), Bytes(16)),
      PropertyValue(MakeTag(0x101B, PropType::kMultipleAppTime), Bytes(8)),
      PropertyValue(MakeTag(0x101C, PropType::kMultipleInt64), Bytes(24)),
      PropertyValue(MakeTag(0x101D, PropType::kMultipleTime), Bytes(16)),
      PropertyValue(MakeTag(0x101E, PropType::kMultipleGuid), Bytes(32)),
      PropertyValue::Multiple(MakeTag(0x101F, PropType::kMultipleBinary),
                              std::vector{PropertyValue::Binary(MakeTag(0x101F, PropType::kBinary), Bytes(3)),
                                          PropertyValue::Binary(MakeTag(0x101F, PropType::kBinary), Bytes(5000))}),
      PropertyValue::Multiple(MakeTag(0x1020, PropType::kMultipleString8),
                              std::vector{PropertyValue::String8(MakeTag(0x1020, PropType::kString8), "a"),
                                          PropertyValue::String8(MakeTag(0x1020, PropType::kString8), "bc")}),
      PropertyValue(MakeTag(0x1021, PropType::kNull), Bytes(4)),
      PropertyValue(MakeTag(0x1022, static_cast<PropType>(0x0033)), Bytes(4)),
      PropertyValue(MakeTag(0x1023, PropType::kServerId), Bytes(20)),
      PropertyValue(MakeTag(0x1024, PropType::kRestriction), Bytes(30)),
      PropertyValue(MakeTag(0x1025, PropType::kRuleAction), Bytes(40)),
  };
}

class PropertyContextRoundTrip : public testing::TestWithParam<FileFormat> {};

TEST_P(PropertyContextRoundTrip, KeepsEveryTypeInlineInHeapAndInSubnodes) {
  PropertyContextBuilder builder(GetParam());
  for (const PropertyValue& value : EveryType()) builder.Set(value);
  NodeContent content = builder.Build();
  EXPECT_EQ(content.subnodes.size(), 4u);  // the 3581, 40000 and 10000-byte values, the multi-binary
  // CheckNode reports an object value whose subnode is missing (see the node check tests). So an
  // empty node is added under the nid that the kObject value names before the check runs.
  content.subnodes.push_back({0x8025, NodeContent{}});  // the object the kObject value names
  MemoryNode node(std::move(content), GetParam(), 0x21);
  EXPECT_TRUE(CheckNode(node).empty());
  PropertyContext pc(node);
  std::vector<PropertyValue> expected = EveryType();
  // Values are compared by index, which relies on ReadAll returning them in the ascending tag
  // order that EveryType already uses.
  std::vector<PropertyValue> actual = pc.ReadAll();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].tag());
    EXPECT_EQ(actual[i], expected[i]);
  }
}

TEST_P(PropertyContextRoundTrip, DecodesTypedAccessors) {
  PropertyContextBuilder builder(GetParam());
  for (const PropertyValue& value : EveryType()) builder.Set(value);
  MemoryNode node(builder.Build(), GetParam());
  PropertyContext pc(node);
  // The Int16 value reads back through AsInt32 and the Float through AsDouble, so narrower types
  // widen in these accessors.
  EXPECT_EQ(pc.Get(0x1001)->AsInt32(), -5);
  EXPECT_EQ(pc.Get(0x1002)->AsInt32(), 123456789);
  EXPECT_EQ(pc.Get(0x1003)->AsDouble(), 1.5);
  EXPECT_EQ(pc.Get(0x1004)->AsDouble(), -2.25);
  EXPECT_TRUE(pc.Get(0x1008)->AsBool());
  // The object value keeps both the nid and the size it was built with.
  EXPECT_EQ(pc.Get(0x1009)->ObjectNid(), 0x8025u);
  EXPECT_EQ(pc.Get(0x1009)->ObjectSize(), 4096u);
  EXPECT_EQ(pc.Get(0x100A)->AsInt64(), -77);
  // The 8-bit string is read back through AsString as UTF-16, with byte 0xE9 coming out as U+00E9.
  EXPECT_EQ(pc.Get(0x100B)->AsString(), u"8-bit \u00e9t\u00e9");
  EXPECT_EQ(pc.Get(0x100C)->AsString(), u"Unicode \u00e9t\u00e9 \u4e2d");
  EXPECT_EQ(pc.Get(0x100D)->AsTime(), 133000000000000000);
  // This is the last byte of the 1..16 pattern set in EveryType.
  EXPECT_EQ(pc.Get(0x100E)->AsGuid()[15], std::byte{16});
  std::vector<PropertyValue> strings = pc.Get(0x1015)->Elements();
  ASSERT_EQ(strings.size(), 3u);
  EXPECT_EQ(strings[2].AsString(), u"three");
  EXPECT_EQ(pc.Get(0x1016)->Elements()[1].AsInt32(), -9);
  // An absent id gives an empty optional rather than an error, but reading a string value as Int32
  // throws Error.
  EXPECT_FALSE(pc.Get(0x7777));
  EXPECT_THROW(pc.Get(0x100C)->AsInt32(), Error);
}

TEST_P(PropertyContextRoundTrip, StreamsLargeValuesPieceByPiece) {
  // Three million bytes, far above the 3581 bytes that already force a subnode.
  std::vector<std::byte> big = Bytes(3 * 1000 * 1000, 7);
  PropertyContextBuilder builder(GetParam());
  builder.Set(PropertyValue::Binary(MakeTag(0x3701, PropType::kBinary), big));
  MemoryNode node(builder.Build(), GetParam());
  PropertyContext pc(node);
  EXPECT_EQ(pc.ValueSize(0x3701), big.size());
  std::unique_ptr<ValueStream> stream = pc.OpenValue(0x3701);
  std::vector<std::byte> read;
  // Read returns how many bytes it filled, and 0 at the end, which stops the loop. Only those
  // bytes are appended, in case a read fills less than the whole piece.
  std::vector<std::byte> piece(1000);
  while (std::size_t got = stream->Read(piece)) read.insert(read.end(), piece.begin(), piece.begin() + got);
  EXPECT_EQ(read, big);
}

TEST_P(PropertyContextRoundTrip, CopiesAStreamIntoASubnode) {
  std::vector<std::byte> big = Bytes(100000, 3);
  PropertyContextBuilder source_builder(GetParam());
  source_builder.Set(PropertyValue::Binary(MakeTag(0x3701, PropType::kBinary), big));
  MemoryNode source(source_builder.Build(), GetParam());
  PropertyContext source_pc(source);

  PropertyContextBuilder builder(GetParam());
  // SetStream takes the source stream instead of bytes. The built content must then hold one
  // subnode whose content has that stream set.
  builder.SetStream(MakeTag(0x3701, PropType::kBinary), source_pc.OpenValue(0x3701));
  NodeContent content = builder.Build();
  ASSERT_EQ(content.subnodes.size(), 1u);
  EXPECT_TRUE(content.subnodes[0].content.stream);
  MemoryNode copy(std::move(content), GetParam());
  EXPECT_EQ(PropertyContext(copy).Get(0x3701)->AsBinary().size(), big.size());
  // The final byte is checked too, so a copy that stops short or shifts the data fails even when
  // its size matches.
  EXPECT_EQ(PropertyContext(copy).Get(0x3701)->bytes()[99999], big[99999]);
}

TEST_P(PropertyContextRoundTrip, SpansBlocksWithAMultiLevelTree) {
  PropertyContextBuilder builder(GetParam());
  // Ids 1 to 3000 get id % 300 bytes each, from 0 to 299, so every multiple of 300 holds an empty
  // value. That many items spreads the heap over more than 50 blocks.
  for (std::uint16_t id = 1; id <= 3000; ++id)
    builder.Set(PropertyValue::Binary(MakeTag(id, PropType::kBinary), Bytes(id % 300, id)));
  NodeContent content = builder.Build();
  EXPECT_GT(content.blocks.size(), 50u);
  MemoryNode node(std::move(content), GetParam());
  EXPECT_TRUE(CheckNode(node).empty());
  PropertyContext pc(node);
  EXPECT_EQ(pc.Tags().size(), 3000u);
  // The ids 1500 and 3000 are multiples of 300, so their values are empty, while 597 gives 297
  // bytes and 1 gives 1 byte.
  for (std::uint16_t id : {1, 597, 1500, 3000}) EXPECT_EQ(pc.Get(id)->AsBinary().size(), id % 300u);
}

INSTANTIATE_TEST_SUITE_P(Formats, PropertyContextRoundTrip,
                         testing::Values(FileFormat::kUnicode, FileFormat::kAnsi),
                         [](const auto& info) { return info.param == FileFormat::kUnicode ? "Unicode" : "Ansi"; });

}  // namespace
}  // namespace pst::ltp
