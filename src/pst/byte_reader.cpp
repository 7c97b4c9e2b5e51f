#include "pst/byte_reader.h"

namespace pst {

void ByteReader::Fail(const std::string& what) const {
  // Readers are made for every record read, so where they failed is put
  // together only here.
  At at = at_;
  if (at.structure.empty()) at.structure = structure_;
  throw Error(ErrorKind::kCorrupt, structure_ + (" " + what), at);
}

std::span<const std::byte> ByteReader::Bytes(std::size_t offset, std::size_t count) const {
  Require(offset, count);
  return bytes_.subspan(offset, count);
}

}  // namespace pst
