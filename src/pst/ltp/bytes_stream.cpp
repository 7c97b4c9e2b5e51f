#include "pst/ltp/bytes_stream.h"

#include <algorithm>
#include <cstring>

namespace pst::ltp {

std::size_t BytesStream::Read(std::span<std::byte> out) {
  std::size_t count = std::min(out.size(), bytes_.size() - position_);
  if (count > 0) std::memcpy(out.data(), bytes_.data() + position_, count);
  position_ += count;
  return count;
}

std::vector<std::byte> ReadAll(ValueStream& stream) {
  // Grows with the bytes actually read, so a damaged size field cannot force
  // a huge allocation up front.
  constexpr std::size_t kChunk = 64 * 1024;
  // Room for most values at once, without regrowing and copying.
  constexpr std::uint64_t kReserveLimit = 16 << 20;
  std::uint64_t size = stream.size();
  std::vector<std::byte> bytes;
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(size, kReserveLimit)));
  while (bytes.size() < size) {
    std::size_t done = bytes.size();
    bytes.resize(done + static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - done)));
    std::size_t got = stream.Read(std::span(bytes).subspan(done));
    if (got == 0) throw Error(ErrorKind::kCorrupt, "value ended before its recorded size");
    bytes.resize(done + got);
  }
  return bytes;
}

}  // namespace pst::ltp
