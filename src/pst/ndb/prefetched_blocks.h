#pragma once

// A data tree's blocks read ahead of their copy (DataTree::PrefetchBlocks),
// coded as a file of one encryption stores them, or why they could not be
// read. Move-only: the one copy that writes the tree takes them over
// (Database::WriteStoredData), and a tree handed on without them is read
// again where it is written.

#include <memory>

namespace pst::ndb {

class PrefetchedBlocks {
 public:
  PrefetchedBlocks();  // none
  ~PrefetchedBlocks();
  PrefetchedBlocks(PrefetchedBlocks&&) noexcept;
  PrefetchedBlocks& operator=(PrefetchedBlocks&&) noexcept;

 private:
  friend class DataTree;
  friend class DataWriter;
  struct Read;  // see database_impl.h
  std::unique_ptr<Read> read_;
};

}  // namespace pst::ndb
