#pragma once

// The property ids the messaging layer reads or writes itself (their types are
// in pst/ltp/ltp.h).

#include <cstdint>

namespace pst::messaging {

// Named properties live at ids 0x8000 and above, mapped by the name-to-id map.
constexpr std::uint16_t kFirstNamedId = 0x8000;

// Property ids, named after their PidTag names.
namespace id {
constexpr std::uint16_t kNameidBucketCount = 0x0001;
constexpr std::uint16_t kNameidStreamGuid = 0x0002;
constexpr std::uint16_t kNameidStreamEntry = 0x0003;
constexpr std::uint16_t kNameidStreamString = 0x0004;
constexpr std::uint16_t kNameidBucketBase = 0x1000;

constexpr std::uint16_t kMessageClass = 0x001A;
constexpr std::uint16_t kSubject = 0x0037;
constexpr std::uint16_t kClientSubmitTime = 0x0039;
constexpr std::uint16_t kSenderName = 0x0C1A;
constexpr std::uint16_t kSenderAddressType = 0x0C1E;
constexpr std::uint16_t kSenderEmailAddress = 0x0C1F;
constexpr std::uint16_t kMessageDeliveryTime = 0x0E06;
constexpr std::uint16_t kMessageFlags = 0x0E07;
constexpr std::uint16_t kMessageSize = 0x0E08;
constexpr std::uint16_t kRecordKey = 0x0FF9;
constexpr std::uint16_t kRowId = 0x3000;
constexpr std::uint16_t kDisplayName = 0x3001;
constexpr std::uint16_t kCreationTime = 0x3007;
constexpr std::uint16_t kIpmSubtreeEntryId = 0x35E0;
constexpr std::uint16_t kIpmWastebasketEntryId = 0x35E3;
constexpr std::uint16_t kFinderEntryId = 0x35E7;
constexpr std::uint16_t kContentCount = 0x3602;
constexpr std::uint16_t kContentUnreadCount = 0x3603;
constexpr std::uint16_t kSubfolders = 0x360A;
constexpr std::uint16_t kContainerClass = 0x3613;
constexpr std::uint16_t kAssociatedContentCount = 0x3617;
constexpr std::uint16_t kAttachDataObject = 0x3701;
constexpr std::uint16_t kAttachMethod = 0x3705;
constexpr std::uint16_t kInternetCodepage = 0x3FDE;
constexpr std::uint16_t kMessageCodepage = 0x3FFD;
constexpr std::uint16_t kSenderSmtpAddress = 0x5D01;
constexpr std::uint16_t kPstPassword = 0x67FF;
}  // namespace id

// PidTagAttachMethod values, [MS-OXCMSG] 2.2.2.9.
constexpr std::int32_t kAttachEmbeddedMessage = 5;

}  // namespace pst::messaging
