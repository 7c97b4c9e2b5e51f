#pragma once

// Builds a heap-on-node: places items first-fit across the last few blocks of
// at most MaxBlockData bytes and writes each block's header and page map (see
// heap_format.h), with the fill levels of every block.

#include <cstddef>
#include <span>
#include <vector>

#include "pst/ltp/heap_format.h"
#include "pst/ltp/heap_id.h"
#include "pst/ltp/ltp.h"

namespace pst::ltp {

class HeapBuilder {
 public:
  HeapBuilder(FileFormat format, HeapClient client);

  // Requires: bytes.size() <= kMaxHeapItemSize.
  Hid Allocate(std::span<const std::byte> bytes);
  // Requires: hid came from Allocate with an item of the same size.
  void Overwrite(Hid hid, std::span<const std::byte> bytes);
  void set_user_root(Hid hid) { user_root_ = hid; }

  std::vector<std::vector<std::byte>> Finish() const;

 private:
  struct Page {
    std::vector<std::byte> data;       // the items one after another
    std::vector<std::uint16_t> ends;  // where each item ends in data
  };
  void AddPage();
  std::size_t FreeAfterAdding(std::size_t page, std::size_t size) const;
  std::vector<std::byte> EncodePage(std::size_t page) const;

  std::size_t block_size_;
  HeapClient client_;
  Hid user_root_ = 0;
  std::vector<Page> pages_;
  std::size_t first_open_ = 0;  // pages before this one are full
};

}  // namespace pst::ltp
