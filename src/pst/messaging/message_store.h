#pragma once

// The message store, [MS-PST] 2.4.3 (node NID_MESSAGE_STORE, a property context):
// the store's name, its record key (the provider UID in every EntryID it hands
// out), the EntryIDs of its special folders and the password CRC.
// EntryID, [MS-PST] 2.4.3.2: 0 rgbFlags u32 | 4 uid 16 bytes | 20 nid u32.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"

namespace pst::messaging {

using RecordKey = std::array<std::byte, 16>;

struct StoreProperties {
  std::u16string display_name;
  RecordKey record_key{};
  Nid ipm_subtree = 0;
  Nid deleted_items = 0;
  Nid search_root = 0;
  std::uint32_t password_crc = 0;  // PidTagPstPassword; 0: no password
};

// An 8-bit display name is in the code page.
StoreProperties ReadStoreProperties(const ltp::PropertyContext& store, std::uint32_t code_page);

// The CRC the store keeps of its password, taken as 8-bit text in the code page.
std::uint32_t PasswordCrc(std::u16string_view password, std::uint32_t code_page);

std::vector<std::byte> MakeEntryId(const RecordKey& record_key, Nid nid);

}  // namespace pst::messaging
