#pragma once

// The name-to-id map, [MS-PST] 2.4.7 (node NID_NAME_TO_ID_MAP, a property context):
//   PidTagNameidBucketCount  u32: hash buckets, 251 in files Outlook writes
//   PidTagNameidStreamGuid   16 bytes per GUID; wGuid 3 + i names GUID i
//   PidTagNameidStreamEntry  NAMEID, 8 bytes each:
//     0 dwPropertyID u32 (the number, or the name's offset in the string stream)
//     4 N:1 wGuid:15 u16 (N set: a string name; wGuid 1 PS_MAPI, 2 PS_PUBLIC_STRINGS)
//     6 wPropIdx u16 (the property id less 0x8000)
//   PidTagNameidStreamString u32 byte count then UTF-16LE, each padded to 4 bytes
//   PidTagNameidBucketBase+n NAMEIDs hashed to bucket n; a string name's
//     dwPropertyID there is the CRC of its UTF-16LE bytes.

#include <cstdint>
#include <map>
#include <optional>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"

namespace pst::messaging {

class NameIdMap {
 public:
  NameIdMap() = default;
  // Reads the map's property context; unknown properties are kept for Build.
  static NameIdMap Read(const ltp::PropertyContext& map);

  std::optional<PropertyName> Find(std::uint16_t id) const;
  // The id of a name the map holds.
  std::optional<std::uint16_t> IdOf(const PropertyName& name) const;
  std::size_t size() const { return names_.size(); }
  // The id of a name, adding it when new. Throws kLimit past 0x7FFF names.
  std::uint16_t IdFor(const PropertyName& name);
  bool changed() const { return changed_; }
  void MarkSaved() { changed_ = false; }

  ltp::NodeContent Build(ltp::FileFormat format) const;

 private:
  std::vector<ltp::Guid> guids_;                 // the GUID stream, in order
  std::map<std::uint16_t, PropertyName> names_;  // by wPropIdx
  std::map<PropertyName, std::uint16_t> indexes_;
  std::vector<ltp::PropertyValue> other_properties_;
  std::uint32_t bucket_count_ = 251;
  bool changed_ = false;
};

}  // namespace pst::messaging
