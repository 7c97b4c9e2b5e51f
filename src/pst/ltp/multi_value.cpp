/*
 * Splits a multi-valued property's bytes into element byte vectors and joins them back. Element
 * types of fixed size are cut into equal pieces. Other element types use a count, then one offset
 * per element, then the data. Each element runs from its offset to the next offset, or to the end
 * of the value for the last one. Splitting checks that the count and offsets stay inside the
 * bytes.
 */
#include "pst/ltp/multi_value.h"

#include "pst/byte_reader.h"
#include "pst/ltp/le_bytes.h"

namespace pst::ltp {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  throw Error(ErrorKind::kCorrupt, "multi-valued property " + what);
}

}  // namespace

std::vector<std::vector<std::byte>> SplitMultiple(PropType type, std::span<const std::byte> bytes) {
  std::vector<std::vector<std::byte>> elements;
  // A zero FixedSize marks a variable-size element type, which has its own layout below.
  if (std::size_t size = FixedSize(ElementType(type)); size != 0) {
    if (bytes.size() % size != 0) Fail("value size is not a whole number of elements");
    for (std::size_t at = 0; at < bytes.size(); at += size)
      elements.emplace_back(bytes.begin() + at, bytes.begin() + at + size);
    return elements;
  }
  if (bytes.empty()) return elements;
  ByteReader reader(bytes, "multi-valued property");
  std::uint32_t count = reader.U32(0);
  // Keeps the offset table inside the value: 12 bytes allow at most two offsets after the count.
  if (count > (bytes.size() - 4) / 4) Fail("ulCount exceeds the value's size");
  std::size_t data_start = 4 + 4 * std::size_t{count};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::size_t begin = reader.U32(4 + 4 * i);
    // The last element has no following offset, so it runs to the end of the value.
    std::size_t end = i + 1 < count ? reader.U32(8 + 4 * i) : bytes.size();
    if (begin < data_start || begin > end || end > bytes.size()) Fail("rgulDataOffsets out of range");
    elements.emplace_back(bytes.begin() + begin, bytes.begin() + end);
  }
  return elements;
}

std::vector<std::byte> JoinMultiple(PropType type, std::span<const std::vector<std::byte>> elements) {
  std::vector<std::byte> bytes;
  if (FixedSize(ElementType(type)) == 0) {
    AppendU32(bytes, static_cast<std::uint32_t>(elements.size()));
    // The first element starts right after the count and the offsets: with two elements, that is
    // offset 12.
    std::size_t offset = 4 + 4 * elements.size();
    for (const std::vector<std::byte>& element : elements) {
      AppendU32(bytes, static_cast<std::uint32_t>(offset));
      offset += element.size();
    }
  }
  for (const std::vector<std::byte>& element : elements) bytes.insert(bytes.end(), element.begin(), element.end());
  return bytes;
}

}  // namespace pst::ltp
