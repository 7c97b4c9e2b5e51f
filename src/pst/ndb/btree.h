#pragma once

// The node B-tree and the block B-tree ([MS-PST] 2.2.2.7.7) as one
// copy-on-write structure: lookups read the committed pages, or the pages
// loaded for changes not yet committed (BTreeEdits) where there are some.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>

#include "pst/ndb/btree_edits.h"
#include "pst/ndb/btree_page.h"
#include "pst/ndb/page_store.h"

namespace pst::ndb {

template <class Entry>
class BTree {
 public:
  // Borrows the store, which must outlive the tree.
  BTree(PageStore& store, const Layout& layout, BlockRef root);
  ~BTree();

  std::optional<Entry> Find(std::uint64_t key) const;
  // Every entry in key order. Throws kCorrupt on a damaged tree.
  void ForEach(const std::function<void(const Entry&)>& visit) const;
  void Put(const Entry& entry) { edits_.Put(entry); }  // inserts or replaces
  bool Erase(std::uint64_t key) { return edits_.Erase(key); }

  bool dirty() const { return edits_.dirty(); }
  // Writes changed pages bottom-up and returns the new root.
  BlockRef Commit();
  BlockRef root() const { return edits_.base(); }
  // Points the tree at another root, dropping pending changes.
  void Reset(BlockRef root);

 private:
  // The page of a loaded node, or read from the store into `held`.
  const BTreePage& PageOf(const BTreeNode* node, const BlockRef& ref, int expected_level,
                          std::shared_ptr<const BTreePage>& held) const;
  static std::optional<Entry> FindInLeaf(const BTreePage& page, std::uint64_t key);
  void Visit(const BTreeNode* node, const BlockRef& ref, int expected_level,
             std::unordered_set<std::uint64_t>& seen,
             const std::function<void(const Entry&)>& visit) const;

  PageStore& store_;
  BTreeEdits<Entry> edits_;
  // The leaf the last Find read from disk and the keys [low, high) it covers.
  struct LastLeaf {
    std::shared_ptr<const BTreePage> page;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
  };
  mutable LastLeaf last_leaf_;
};

}  // namespace pst::ndb
