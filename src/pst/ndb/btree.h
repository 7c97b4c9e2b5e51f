#pragma once

// The node B-tree and the block B-tree ([MS-PST] 2.2.2.7.7) as one
// copy-on-write structure: pages on the path of a change are loaded, changed
// in memory and written to new places at Commit; pages never change in place,
// so the committed tree stays whole until the header points at the new one.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "pst/ndb/btree_page.h"

namespace pst::ndb {

// What a B-tree needs from the file: pages read through a cache, and new
// pages placed and written.
class PageStore {
 public:
  virtual ~PageStore() = default;
  // Reads and checks the page (trailer bid must equal ref.bid).
  virtual std::shared_ptr<const BTreePage> ReadPage(PageType type, const BlockRef& ref) = 0;
  virtual BlockRef WritePage(PageType type, const BTreePage& page) = 0;
  // The page at `ib` is no longer part of the tree once the next commit lands.
  virtual void RetirePage(std::uint64_t ib) = 0;
};

template <class Entry>
class BTree {
 public:
  // Borrows the store, which must outlive the tree.
  BTree(PageStore& store, const Layout& layout, BlockRef root);
  ~BTree();

  std::optional<Entry> Find(std::uint64_t key) const;
  // Every entry in key order. Throws kCorrupt on a damaged tree.
  void ForEach(const std::function<void(const Entry&)>& visit) const;
  void Put(const Entry& entry);  // inserts or replaces
  bool Erase(std::uint64_t key);

  bool dirty() const;
  // Writes changed pages bottom-up and returns the new root.
  BlockRef Commit();
  BlockRef root() const { return root_ref_; }
  // Points the tree at another root, dropping pending changes.
  void Reset(BlockRef root);

 private:
  struct Node;
  struct Step {
    Node* node;
    std::size_t child;
  };

  std::unique_ptr<Node> Load(const BlockRef& ref, int expected_level) const;
  // The page of a loaded node, or read from the store into `held`.
  const BTreePage& PageOf(const Node* node, const BlockRef& ref, int expected_level,
                          std::shared_ptr<const BTreePage>& held) const;
  static std::optional<Entry> FindInLeaf(const BTreePage& page, std::uint64_t key);
  Node& PinPath(std::uint64_t key, std::vector<Step>& path);
  void MarkDirty(Node& node);
  void Rebalance(Node& leaf, std::vector<Step>& path, bool appended);
  BlockRef WriteNode(Node& node);
  void Visit(const Node* node, const BlockRef& ref, int expected_level,
             std::unordered_set<std::uint64_t>& seen,
             const std::function<void(const Entry&)>& visit) const;

  PageStore& store_;
  const Layout& layout_;
  BlockRef root_ref_;
  std::unique_ptr<Node> root_;  // loaded only while changes are pending
  std::vector<Step> path_;      // Put's and Erase's, kept to spare an allocation per call
  // The leaf the last Find read from disk and the keys [low, high) it covers.
  struct LastLeaf {
    std::shared_ptr<const BTreePage> page;
    std::uint64_t low = 0;
    std::uint64_t high = 0;
  };
  mutable LastLeaf last_leaf_;
};

}  // namespace pst::ndb
