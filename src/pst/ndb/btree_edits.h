#pragma once

// The changes to a B-tree not yet committed: the pages on the path of each
// change are loaded, changed in memory and written to new places at Commit;
// pages never change in place, so the committed tree stays whole until the
// header points at the new one.
//
// Invariant: a loaded node's `loaded` runs parallel to its page's children;
// every node on the path of a change is dirty up to the root, and the page
// a dirty node was loaded from has been retired once.

#include <cstdint>
#include <memory>
#include <vector>

#include "pst/ndb/btree_page.h"
#include "pst/ndb/page_store.h"

namespace pst::ndb {

// A page loaded for change.
struct BTreeNode {
  BTreePage page;
  BlockRef ref;  // where the page lies on disk; ib 0 for a new page
  bool dirty = false;
  std::vector<std::unique_ptr<BTreeNode>> loaded;  // parallel to page.children
};

template <class Entry>
class BTreeEdits {
 public:
  // Borrows the store, which must outlive the edits; `base` is the committed root.
  BTreeEdits(PageStore& store, const Layout& layout, BlockRef base);
  ~BTreeEdits();

  void Put(const Entry& entry);  // inserts or replaces
  bool Erase(std::uint64_t key);

  // The committed root the edits apply to.
  const BlockRef& base() const { return base_; }
  // The root as edited; null while nothing is loaded.
  const BTreeNode* root() const { return root_.get(); }
  bool dirty() const { return root_ && root_->dirty; }
  // Writes changed pages bottom-up, takes the new root as the base and
  // drops what was loaded.
  BlockRef Commit();
  // Drops pending changes and takes `base` as the committed root.
  void Reset(BlockRef base);

 private:
  struct Step {
    BTreeNode* node;
    std::size_t child;
  };

  std::unique_ptr<BTreeNode> Load(const BlockRef& ref, int expected_level) const;
  BTreeNode& PinPath(std::uint64_t key, std::vector<Step>& path);
  void MarkDirty(BTreeNode& node);
  void Rebalance(BTreeNode& leaf, std::vector<Step>& path, bool appended);
  BlockRef WriteNode(BTreeNode& node);

  PageStore& store_;
  const Layout& layout_;
  BlockRef base_;
  std::unique_ptr<BTreeNode> root_;  // loaded only while changes are pending
  std::vector<Step> path_;           // Put's and Erase's, kept to spare an allocation per call
};

}  // namespace pst::ndb
