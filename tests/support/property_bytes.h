#pragma once

// Property values in their stored encoding, for tests that build messages.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "pst/messaging/messaging.h"

namespace testing_support {

// UTF-16LE without a terminator, as a kString value is stored.
std::vector<std::byte> Utf16Bytes(std::u16string_view text);

// Little-endian, as a kInt32 value is stored.
std::vector<std::byte> Le32Bytes(std::uint32_t value);

// A note whose body takes about `body_size` bytes of the file.
pst::MessageContent MessageWithBody(std::size_t body_size);

// A value a store leaves out of what it writes: a kInt32 of three bytes.
pst::Property ValueLeftOut();

}  // namespace testing_support
