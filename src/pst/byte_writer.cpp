/*
 * Copies a span into the borrowed buffer at an offset after asserting it fits; an empty span skips
 * memcpy.
 */
#include "pst/byte_writer.h"

#include <cassert>
#include <cstring>

namespace pst {

void ByteWriter::Bytes(std::size_t offset, std::span<const std::byte> value) {
  assert(offset <= bytes_.size() && value.size() <= bytes_.size() - offset);
  if (!value.empty()) std::memcpy(bytes_.data() + offset, value.data(), value.size());
}

}  // namespace pst
