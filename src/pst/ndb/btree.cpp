/*
 * Reads a node or block B-tree whose pages come from the PageStore or, where edits exist, from the
 * in-memory nodes that edits_ holds. Find descends from the root, checks each child's level, and
 * remembers the last leaf read from disk with its key range, so a later lookup in that range skips
 * the descent. ForEach walks every page and throws when a disk page is reached twice. Commit and
 * Reset both clear the remembered leaf, since the pages behind it may no longer belong to the
 * tree.
 */
#include "pst/ndb/btree.h"

#include <string>
#include <unordered_set>

#include "pst/error.h"
#include "pst/ndb/btree_traits.h"

namespace pst::ndb {

template <class Entry>
BTree<Entry>::BTree(PageStore& store, const Layout& layout, BlockRef root)
    : store_(store), edits_(store, layout, root) {}

template <class Entry>
BTree<Entry>::~BTree() = default;

template <class Entry>
const BTreePage& BTree<Entry>::PageOf(const BTreeNode* node, const BlockRef& ref,
                                      int expected_level,
                                      std::shared_ptr<const BTreePage>& held) const {
  // Without an edited node, the page is read and kept alive in held, and the returned reference
  // points into it, so held must outlive its use.
  if (node == nullptr) held = store_.ReadPage(BTreeTraits<Entry>::kType, ref);
  const BTreePage& page = node != nullptr ? node->page : *held;
  // A negative expected level, passed for the root, skips the check.
  if (expected_level >= 0 && page.level != expected_level)
    ThrowBadLevel(BTreeTraits<Entry>::kType, ref);
  return page;
}

template <class Entry>
std::optional<Entry> BTree<Entry>::Find(std::uint64_t key) const {
  // Lookups come in runs within one leaf (the blocks of one message lie
  // together), so the last leaf read is tried first while nothing changes.
  if (!edits_.root() && last_leaf_.page && key >= last_leaf_.low && key < last_leaf_.high)
    return FindInLeaf(*last_leaf_.page, key);
  const BTreeNode* node = edits_.root();
  BlockRef ref = edits_.base();
  std::shared_ptr<const BTreePage> held;
  int expected_level = -1;
  std::uint64_t low = 0;
  std::uint64_t high = UINT64_MAX;
  for (int depth = 0; depth <= kMaxBTreeLevel; ++depth) {
    const BTreePage& page = PageOf(node, ref, expected_level, held);
    if (page.level == 0) {
      // Only a leaf read from disk is remembered; a leaf from the edited nodes has no held
      // pointer.
      if (held) last_leaf_ = {held, low, high};
      return FindInLeaf(page, key);
    }
    const std::size_t child = ChildFor(page.children, key);
    // No child covers the key, so the tree does not hold it.
    if (child == page.children.size()) return std::nullopt;
    low = page.children[child].key;
    // The last child keeps the parent's upper bound; example: under bounds [0, UINT64_MAX) with
    // children keyed 0, 100 and 200, choosing the child keyed 100 gives [100, 200).
    if (child + 1 < page.children.size()) high = page.children[child + 1].key;
    ref = page.children[child].ref;
    // Below a page without an edited node, every child is read from disk.
    node = node != nullptr ? node->loaded[child].get() : nullptr;
    expected_level = page.level - 1;
  }
  // A descent deeper than kMaxBTreeLevel is reported as a bad level.
  ThrowBadLevel(BTreeTraits<Entry>::kType, ref);
}

template <class Entry>
std::optional<Entry> BTree<Entry>::FindInLeaf(const BTreePage& page, std::uint64_t key) {
  const auto& leaves = BTreeTraits<Entry>::Leaves(page);
  auto found = LeafPosition(leaves, key);
  if (found == leaves.end() || BTreeTraits<Entry>::Key(*found) != key) return std::nullopt;
  return *found;
}

template <class Entry>
void BTree<Entry>::ForEach(const std::function<void(const Entry&)>& visit) const {
  std::unordered_set<std::uint64_t> seen;
  Visit(edits_.root(), edits_.base(), -1, seen, visit);
}

template <class Entry>
void BTree<Entry>::Visit(const BTreeNode* node, const BlockRef& ref, int expected_level,
                         std::unordered_set<std::uint64_t>& seen,
                         const std::function<void(const Entry&)>& visit) const {
  // Levels bound the depth; pages shared between parents could still make a
  // small file take forever, so each page on disk is visited once.
  if (node == nullptr && !seen.insert(ref.ib).second) {
    throw Error(ErrorKind::kCorrupt,
                std::string(PageTypeName(BTreeTraits<Entry>::kType)) + " is reached twice",
                At{.offset = ref.ib, .bid = ref.bid});
  }
  std::shared_ptr<const BTreePage> held;
  const BTreePage& page = PageOf(node, ref, expected_level, held);
  if (page.level == 0) {
    for (const Entry& entry : BTreeTraits<Entry>::Leaves(page)) visit(entry);
    return;
  }
  for (std::size_t i = 0; i < page.children.size(); ++i) {
    // A null entry in loaded, or a parent with no edited node, means that child is read from disk.
    const BTreeNode* child = node != nullptr ? node->loaded[i].get() : nullptr;
    Visit(child, page.children[i].ref, page.level - 1, seen, visit);
  }
}

template <class Entry>
BlockRef BTree<Entry>::Commit() {
  // The commit can move pages, so the remembered leaf is dropped.
  const BlockRef root = edits_.Commit();
  last_leaf_ = {};
  return root;
}

template <class Entry>
void BTree<Entry>::Reset(BlockRef root) {
  edits_.Reset(root);
  last_leaf_ = {};
}

// Explicit instantiations for the two entry types, since the template members are defined in this
// file.
template class BTree<NodeEntry>;
template class BTree<BlockEntry>;

}  // namespace pst::ndb
