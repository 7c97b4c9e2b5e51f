#pragma once

// The code page of a message's 8-bit strings, [MS-OXCMSG] 2.2.1.4:
// PidTagMessageCodepage, else PidTagInternetCodepage where it names a Windows
// ANSI code page (it may name a mail encoding such as ISO-2022-JP, which 8-bit
// properties never use), else the given fallback (the store's).

#include <cstdint>
#include <span>

#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"

namespace pst::messaging {

std::uint32_t MessageCodePage(const ltp::PropertyContext& message, std::uint32_t fallback);
std::uint32_t MessageCodePage(std::span<const Property> properties, std::uint32_t fallback);

}  // namespace pst::messaging
