#pragma once

// What a B-tree needs from the file: pages read through a cache, and new
// pages placed and written.

#include <cstdint>
#include <memory>

#include "pst/ndb/btree_page.h"

namespace pst::ndb {

class PageStore {
 public:
  virtual ~PageStore() = default;
  // Reads and checks the page (trailer bid must equal ref.bid).
  virtual std::shared_ptr<const BTreePage> ReadPage(PageType type, const BlockRef& ref) = 0;
  virtual BlockRef WritePage(PageType type, const BTreePage& page) = 0;
  // The page at `ib` is no longer part of the tree once the next commit lands.
  virtual void RetirePage(std::uint64_t ib) = 0;
};

}  // namespace pst::ndb
