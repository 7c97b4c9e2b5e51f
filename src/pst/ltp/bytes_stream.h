#pragma once

// A ValueStream over bytes held in memory.

#include <vector>

#include "pst/ltp/ltp.h"

namespace pst::ltp {

class BytesStream : public ValueStream {
 public:
  explicit BytesStream(std::vector<std::byte> bytes) : bytes_(std::move(bytes)) {}
  std::uint64_t size() const override { return bytes_.size(); }
  std::size_t Read(std::span<std::byte> out) override;
  std::optional<std::span<const std::byte>> Unread() const override {
    return std::span(bytes_).subspan(position_);
  }

 private:
  std::vector<std::byte> bytes_;
  std::size_t position_ = 0;
};

// Reads a whole stream; throws kCorrupt when it ends before its size.
std::vector<std::byte> ReadAll(ValueStream& stream);

}  // namespace pst::ltp
