/*
 * Reads the name-to-id map's property context into two ordered maps between named-property indexes
 * and names, hands out ids for new names, and rebuilds the whole context for writing. Read decodes
 * the GUID, entry and string streams and keeps any property it does not own. IdFor appends names
 * after the highest index and marks the map changed. Build then regenerates every stream and hash
 * bucket from guids_ and names_, so all edits must go through those two members. Find and IdOf
 * convert between property ids and indexes by the fixed offset kFirstNamedId.
 */
#include "pst/messaging/name_id_map.h"

#include <algorithm>
#include <cstring>

#include "pst/messaging/property_tags.h"
#include "pst/ndb/ndb.h"

namespace pst::messaging {
namespace {

constexpr std::size_t kNameIdSize = 8;
constexpr std::uint16_t kMapiGuidIndex = 1;           // PS_MAPI
constexpr std::uint16_t kPublicStringsGuidIndex = 2;  // PS_PUBLIC_STRINGS
// Stream GUID i is referred to by index i + 3, while indexes 1 and 2 stand for the two fixed
// GUIDs, which IdFor never adds to guids_.
constexpr std::uint16_t kFirstStreamGuidIndex = 3;

// {00020328-0000-0000-C000-000000000046} and {00020329-...}, stored little-endian.
constexpr ltp::Guid MakeMapiGuid(std::uint8_t last_of_data1) {
  return {std::byte{last_of_data1},
          std::byte{0x03},
          std::byte{0x02},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0xC0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0},
          std::byte{0x46}};
}
constexpr ltp::Guid kPsMapi = MakeMapiGuid(0x28);
constexpr ltp::Guid kPsPublicStrings = MakeMapiGuid(0x29);

// Builds a little-endian u32 by folding bytes from the highest down: bytes 01 02 03 04 give
// 0x04030201. A read running past the end reports the map's node, 0x61, as corrupt.
std::uint32_t ReadU32(std::span<const std::byte> bytes, std::size_t at) {
  if (at + 4 > bytes.size())
    throw Error(ErrorKind::kCorrupt, "name-to-id map stream too short",
                At{.nid = 0x61, .structure = "NAMEID"});
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | std::to_integer<std::uint32_t>(bytes[at + i]);
  return value;
}

void AppendU32(std::vector<std::byte>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::byte>(value >> (8 * i)));
}

void AppendNameId(std::vector<std::byte>& out, std::uint32_t property_id,
                  std::uint16_t guid_and_kind, std::uint16_t index) {
  AppendU32(out, property_id);
  AppendU32(out, guid_and_kind | (std::uint32_t{index} << 16));
}

std::vector<std::byte> Utf16Bytes(const std::u16string& text) {
  std::vector<std::byte> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>(c >> 8));
  }
  return bytes;
}

std::span<const std::byte> BytesOf(const std::optional<ltp::PropertyValue>& value) {
  return value ? value->bytes() : std::span<const std::byte>{};
}

}  // namespace

NameIdMap NameIdMap::Read(const ltp::PropertyContext& context) {
  NameIdMap map;
  const auto guids = context.Get(id::kNameidStreamGuid);
  const auto entries = context.Get(id::kNameidStreamEntry);
  const auto strings = context.Get(id::kNameidStreamString);
  // Each full 16 bytes is one GUID, and a trailing partial GUID is ignored; an absent property
  // reads as an empty span and gives no GUIDs.
  for (std::size_t at = 0; at + 16 <= BytesOf(guids).size(); at += 16) {
    ltp::Guid guid;
    std::memcpy(guid.data(), BytesOf(guids).data() + at, 16);
    map.guids_.push_back(guid);
  }
  const auto entry_bytes = BytesOf(entries);
  const auto string_bytes = BytesOf(strings);
  for (std::size_t at = 0; at + kNameIdSize <= entry_bytes.size(); at += kNameIdSize) {
    const std::uint32_t property_id = ReadU32(entry_bytes, at);
    const std::uint32_t packed = ReadU32(entry_bytes, at + 4);
    const bool is_string = packed & 1;
    // Bit 0 flags a string name, bits 1 to 15 hold the GUID index and the high half holds the
    // index. For example, packed 0x00050007 is a string name under GUID index 3, that is
    // guids_[0], at index 5, which is property id 0x8005.
    const std::uint16_t guid_index = (packed & 0xFFFF) >> 1;
    const std::uint16_t index = packed >> 16;
    PropertyName name;
    if (guid_index == kMapiGuidIndex) {
      name.guid = kPsMapi;
    } else if (guid_index == kPublicStringsGuidIndex) {
      name.guid = kPsPublicStrings;
    } else if (guid_index >= kFirstStreamGuidIndex &&
               static_cast<std::size_t>(guid_index - kFirstStreamGuidIndex) < map.guids_.size()) {
      name.guid = map.guids_[guid_index - kFirstStreamGuidIndex];
    }
    if (is_string) {
      const std::uint32_t length = ReadU32(string_bytes, property_id);
      // The sum is widened to 64 bits so that an offset near 0xFFFFFFFF cannot wrap past the size
      // check.
      if (std::uint64_t{property_id} + 4 + length > string_bytes.size())
        throw Error(ErrorKind::kCorrupt, "name-to-id map string past its stream",
                    At{.nid = 0x61, .structure = "NAMEID"});
      // Text is taken two bytes at a time, so an odd final byte of the length is dropped.
      for (std::uint32_t i = 0; i + 1 < length; i += 2)
        name.text.push_back(static_cast<char16_t>(
            std::to_integer<unsigned>(string_bytes[property_id + 4 + i]) |
            (std::to_integer<unsigned>(string_bytes[property_id + 5 + i]) << 8)));
    } else {
      name.number = property_id;
    }
    // emplace keeps the first entry for a duplicate key, so a repeated name keeps its first index
    // in indexes_.
    map.indexes_.emplace(name, index);
    map.names_.emplace(index, std::move(name));
  }
  if (auto count = context.Get(id::kNameidBucketCount)) map.bucket_count_ = count->AsInt32();
  // A missing or zero count falls back to 251, so Build never takes a remainder by zero.
  if (map.bucket_count_ == 0) map.bucket_count_ = 251;
  // Properties from the bucket base up are not kept, because Build computes the buckets afresh
  // from names_; everything else apart from the four stream properties is kept and written back
  // unchanged.
  for (auto& value : context.ReadAll()) {
    const std::uint16_t property = value.id();
    const bool ours = property == id::kNameidBucketCount || property == id::kNameidStreamGuid ||
                      property == id::kNameidStreamEntry || property == id::kNameidStreamString ||
                      property >= id::kNameidBucketBase;
    if (!ours) map.other_properties_.push_back(std::move(value));
  }
  return map;
}

std::optional<PropertyName> NameIdMap::Find(std::uint16_t id) const {
  // The index is the id less 0x8000, so 0x8005 looks up index 5.
  if (id < kFirstNamedId) return std::nullopt;
  auto found = names_.find(id - kFirstNamedId);
  if (found == names_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::uint16_t> NameIdMap::IdOf(const PropertyName& name) const {
  const auto found = indexes_.find(name);
  if (found == indexes_.end()) return std::nullopt;
  return static_cast<std::uint16_t>(kFirstNamedId + found->second);
}

std::uint16_t NameIdMap::IdFor(const PropertyName& name) {
  if (auto id = IdOf(name)) return *id;
  // names_ is ordered, so rbegin is the highest index. A new name goes one past it, gaps in a read
  // map are not reused, and an empty map starts at 0.
  const std::uint16_t index = names_.empty() ? 0 : names_.rbegin()->first + 1;
  // Index 0x7FFE, property id 0xFFFE, is the last one handed out.
  if (index >= 0x7FFF)
    throw Error(ErrorKind::kLimit, "the store holds the most named properties it can",
                At{.nid = 0x61, .structure = "NAMEID"});
  // A GUID other than the two fixed ones is appended once, so Build can find its position.
  if (name.guid != kPsMapi && name.guid != kPsPublicStrings &&
      std::find(guids_.begin(), guids_.end(), name.guid) == guids_.end())
    guids_.push_back(name.guid);
  names_.emplace(index, name);
  indexes_.emplace(name, index);
  changed_ = true;
  return kFirstNamedId + index;
}

ltp::NodeContent NameIdMap::Build(ltp::FileFormat format) const {
  std::vector<std::byte> guid_stream, entry_stream, string_stream;
  std::vector<std::vector<std::byte>> buckets(bucket_count_);
  for (const auto& guid : guids_) guid_stream.insert(guid_stream.end(), guid.begin(), guid.end());
  for (const auto& [index, name] : names_) {
    std::uint16_t guid_index = 0;
    if (name.guid == kPsMapi) {
      guid_index = kMapiGuidIndex;
    } else if (name.guid == kPsPublicStrings) {
      guid_index = kPublicStringsGuidIndex;
    } else {
      guid_index = kFirstStreamGuidIndex +
                   (std::find(guids_.begin(), guids_.end(), name.guid) - guids_.begin());
    }
    // kind is the low half of the packed NAMEID: a string name under stream GUID 0 gives (3 << 1)
    // | 1 = 7, and a numeric PS_MAPI name gives 2.
    const std::uint16_t kind = (guid_index << 1) | (name.number ? 0 : 1);
    std::uint32_t stream_id = 0, hash_id = 0;
    if (name.number) {
      stream_id = hash_id = *name.number;
    } else {
      const auto text = Utf16Bytes(name.text);
      // The entry stream records where the string starts, while the bucket entry uses the CRC of
      // its UTF-16LE bytes in place of a number.
      stream_id = static_cast<std::uint32_t>(string_stream.size());
      hash_id = ndb::ComputeCrc(text);
      AppendU32(string_stream, static_cast<std::uint32_t>(text.size()));
      // Padding keeps each string on a 4-byte boundary: "abc" is a 4-byte count plus 6 bytes of
      // text, 10 in all, padded to 12.
      string_stream.insert(string_stream.end(), text.begin(), text.end());
      while (string_stream.size() % 4) string_stream.push_back(std::byte{0});
    }
    AppendNameId(entry_stream, stream_id, kind, index);
    // A name's bucket is (hash ^ kind) mod the bucket count. For example, numeric 0x10 under
    // PS_MAPI, kind 2, gives 0x12 % 251, bucket 18.
    AppendNameId(buckets[(hash_id ^ kind) % bucket_count_], hash_id, kind, index);
  }
  ltp::PropertyContextBuilder builder(format);
  // Properties that Read did not own go in first, followed by the count, the three streams and one
  // property per bucket from the bucket base up, including empty buckets.
  for (const auto& value : other_properties_) builder.Set(value);
  builder.Set(ltp::PropertyValue::Int32(ltp::MakeTag(id::kNameidBucketCount, ltp::PropType::kInt32),
                                        static_cast<std::int32_t>(bucket_count_)));
  auto binary = [](std::uint16_t property, const std::vector<std::byte>& bytes) {
    return ltp::PropertyValue::Binary(ltp::MakeTag(property, ltp::PropType::kBinary), bytes);
  };
  builder.Set(binary(id::kNameidStreamGuid, guid_stream));
  builder.Set(binary(id::kNameidStreamEntry, entry_stream));
  builder.Set(binary(id::kNameidStreamString, string_stream));
  for (std::uint32_t n = 0; n < bucket_count_; ++n)
    builder.Set(binary(static_cast<std::uint16_t>(id::kNameidBucketBase + n), buckets[n]));
  return builder.Build();
}

}  // namespace pst::messaging
