#pragma once

// Builds a heap-on-node: places items first-fit across the last few blocks of
// at most MaxBlockData bytes and writes each block's header and page map (see
// heap_format.h), with the fill levels of every block.
//
// A heap can also be resumed from a stored one: only its last blocks are taken
// in to receive items, with block 0 and the fill level bitmaps over them; the
// blocks before stay as stored and the built content keeps them.

#include <cstddef>
#include <span>
#include <vector>

#include "pst/ltp/heap_format.h"
#include "pst/ltp/heap_id.h"
#include "pst/ltp/heap_node.h"
#include "pst/ltp/ltp.h"

namespace pst::ltp {

class HeapBuilder {
 public:
  HeapBuilder(FileFormat format, HeapClient client);
  // Takes in the stored heap's blocks from `first_taken` on (at least the
  // last few, where new items go), block 0, and the blocks whose headers
  // record the fill levels of those.
  static HeapBuilder Resume(const HeapNode& stored, std::size_t first_taken);

  // Requires: bytes.size() <= kMaxHeapItemSize.
  Hid Allocate(std::span<const std::byte> bytes);
  // An item of zeros, to Overwrite once its bytes are known.
  Hid Reserve(std::size_t size);
  // Requires: hid came from Allocate or Reserve with an item of the same size.
  void Overwrite(Hid hid, std::span<const std::byte> bytes);
  // Drops the item when it is the last of a block taken in; false otherwise.
  bool ReleaseLast(Hid hid);
  void set_user_root(Hid hid) { user_root_ = hid; }

  // The blocks of a heap built from nothing. Requires: the last call.
  std::vector<std::vector<std::byte>> Finish();
  // The blocks taken in, into content.blocks, and the others as kept runs.
  // Requires: the last call.
  void Finish(NodeContent& content);

 private:
  struct Page {
    std::vector<std::byte> block;     // room for the header, then the items
    std::vector<std::uint16_t> ends;  // where each item ends in block
    bool taken = true;                // false: kept as stored, bytes unknown
    std::uint8_t level = 0;           // fill level: as recorded for a kept page
  };
  void AddPage();
  std::size_t PageFor(std::size_t size);
  Hid EndItem(std::size_t page);
  std::size_t FreeAfterAdding(std::size_t page, std::size_t size) const;
  std::size_t EncodedSize(std::size_t page) const;
  std::vector<std::byte> EncodePage(std::size_t page);

  std::size_t block_size_;
  HeapClient client_;
  Hid user_root_ = 0;
  std::vector<Page> pages_;
  std::size_t first_open_ = 0;   // pages before this one are full or kept
  std::size_t first_taken_ = 0;  // pages from here on are taken in
};

}  // namespace pst::ltp
