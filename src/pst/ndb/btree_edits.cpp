/*
 * Keeps the pending edits of a node or block B-tree as a tree of loaded pages hanging from root_.
 * Put and Erase pin the path from the root to the leaf for a key, loading pages lazily and
 * recording each parent with the child index taken. They then change the leaf and call Rebalance,
 * which walks that path upward marking nodes dirty, fixing btkeys, and splitting or dropping
 * pages. Commit writes dirty nodes children first, then forgets every loaded node.
 */
#include "pst/ndb/btree_edits.h"

#include "pst/ndb/btree_traits.h"

namespace pst::ndb {

template <class Entry>
BTreeEdits<Entry>::BTreeEdits(PageStore& store, const Layout& layout, BlockRef base)
    : store_(store), layout_(layout), base_(base) {}

template <class Entry>
BTreeEdits<Entry>::~BTreeEdits() = default;

// Copies the stored page into a fresh node whose `loaded` slots stay null until PinPath descends
// into them. An expected_level of -1, used for the root, skips the level check.
template <class Entry>
std::unique_ptr<BTreeNode> BTreeEdits<Entry>::Load(const BlockRef& ref, int expected_level) const {
  auto node = std::make_unique<BTreeNode>();
  node->page = *store_.ReadPage(BTreeTraits<Entry>::kType, ref);
  if (expected_level >= 0 && node->page.level != expected_level) {
    ThrowBadLevel(BTreeTraits<Entry>::kType, ref);
  }
  node->ref = ref;
  node->loaded.resize(node->page.children.size());
  return node;
}

// A node is dirtied at most once, so its old page is retired at most once; a node with ib 0 was
// never on disk and has nothing to retire.
template <class Entry>
void BTreeEdits<Entry>::MarkDirty(BTreeNode& node) {
  if (node.dirty) return;
  if (node.ref.ib != 0) store_.RetirePage(node.ref.ib);
  node.dirty = true;
}

template <class Entry>
BTreeNode& BTreeEdits<Entry>::PinPath(std::uint64_t key, std::vector<Step>& path) {
  if (!root_) root_ = Load(base_, -1);
  BTreeNode* node = root_.get();
  for (int depth = 0; node->page.level > 0; ++depth) {
    if (depth > kMaxBTreeLevel || node->page.children.empty()) {
      ThrowBadLevel(BTreeTraits<Entry>::kType, node->ref);
    }
    std::size_t child = ChildFor(node->page.children, key);
    // ChildFor returns children.size() when the key is below every btkey; such a key goes into the
    // first child, and Rebalance then lowers that child's btkey to it.
    if (child == node->page.children.size()) child = 0;  // a new lowest key
    if (!node->loaded[child]) {
      node->loaded[child] = Load(node->page.children[child].ref, node->page.level - 1);
    }
    path.push_back({node, child});
    node = node->loaded[child].get();
  }
  return *node;
}

template <class Entry>
void BTreeEdits<Entry>::Put(const Entry& entry) {
  std::vector<Step>& path = path_;
  path.clear();
  BTreeNode& leaf = PinPath(BTreeTraits<Entry>::Key(entry), path);
  auto& leaves = BTreeTraits<Entry>::Leaves(leaf.page);
  const std::uint64_t key = BTreeTraits<Entry>::Key(entry);
  auto at = LeafPosition(leaves, key);
  // True when the key is above every key in the leaf, so a run of ascending inserts leaves full
  // pages behind rather than half-empty ones.
  const bool appended = at == leaves.end();
  if (at != leaves.end() && BTreeTraits<Entry>::Key(*at) == key) {
    *at = entry;
  } else {
    leaves.insert(at, entry);
  }
  Rebalance(leaf, path, appended);
}

template <class Entry>
bool BTreeEdits<Entry>::Erase(std::uint64_t key) {
  std::vector<Step>& path = path_;
  path.clear();
  BTreeNode& leaf = PinPath(key, path);
  auto& leaves = BTreeTraits<Entry>::Leaves(leaf.page);
  auto at = LeafPosition(leaves, key);
  // An absent key only loads the path: no node is dirtied, so Commit writes nothing for it.
  if (at == leaves.end() || BTreeTraits<Entry>::Key(*at) != key) return false;
  leaves.erase(at);
  Rebalance(leaf, path, false);
  return true;
}

// After a leaf changed: marks the path dirty, refreshes btkeys, splits pages
// that overflowed and drops pages that emptied.
template <class Entry>
void BTreeEdits<Entry>::Rebalance(BTreeNode& leaf, std::vector<Step>& path, bool appended) {
  MarkDirty(leaf);
  BTreeNode* node = &leaf;
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    BTreeNode& parent = *step->node;
    MarkDirty(parent);
    auto& children = parent.page.children;
    const std::size_t i = step->child;
    const bool empty = node->page.level == 0 ? BTreeTraits<Entry>::Leaves(node->page).empty()
                                             : node->page.children.empty();
    // An emptied child is dropped with its loaded slot, keeping the two parallel; the parent may
    // empty in turn, which the next step up handles.
    if (empty) {
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      parent.loaded.erase(parent.loaded.begin() + static_cast<std::ptrdiff_t>(i));
      node = &parent;
      continue;
    }
    // The btkey follows the child's first key, so a new lowest key or an erased first entry is
    // carried up one level per step.
    children[i].key = node->page.level == 0
                          ? BTreeTraits<Entry>::Key(BTreeTraits<Entry>::Leaves(node->page).front())
                          : node->page.children.front().key;
    const std::size_t count = node->page.level == 0 ? BTreeTraits<Entry>::Leaves(node->page).size()
                                                    : node->page.children.size();
    if (count > MaxEntries(layout_, BTreeTraits<Entry>::kType, node->page.level)) {
      // Appends fill pages completely; other inserts split them in half.
      const std::size_t keep = appended ? count - 1 : count / 2;
      auto right = std::make_unique<BTreeNode>();
      right->dirty = true;
      right->page.level = node->page.level;
      if (node->page.level == 0) {
        auto& from = BTreeTraits<Entry>::Leaves(node->page);
        BTreeTraits<Entry>::Leaves(right->page)
            .assign(from.begin() + static_cast<std::ptrdiff_t>(keep), from.end());
        from.resize(keep);
      } else {
        auto& from = node->page.children;
        right->page.children.assign(from.begin() + static_cast<std::ptrdiff_t>(keep), from.end());
        from.resize(keep);
        for (std::size_t c = keep; c < node->loaded.size(); ++c) {
          right->loaded.push_back(std::move(node->loaded[c]));
        }
        node->loaded.resize(keep);
      }
      const std::uint64_t right_key =
          right->page.level == 0
              ? BTreeTraits<Entry>::Key(BTreeTraits<Entry>::Leaves(right->page).front())
              : right->page.children.front().key;
      // The sibling's ref stays empty until WriteNode fills it at Commit, as the sibling is dirty.
      children.insert(children.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      BTreeChild{right_key, {}});
      parent.loaded.insert(parent.loaded.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           std::move(right));
    }
    node = &parent;
  }
  // The root itself.
  BTreeNode& root = *root_;
  const std::size_t count = root.page.level == 0 ? BTreeTraits<Entry>::Leaves(root.page).size()
                                                 : root.page.children.size();
  // A root whose children were all dropped becomes an empty leaf, keeping a level-0 root.
  if (root.page.level > 0 && count == 0) {
    root.page = BTreePage{};
    root.loaded.clear();
  } else if (count > MaxEntries(layout_, BTreeTraits<Entry>::kType, root.page.level)) {
    // The overflowing root gets a new parent one level up holding only it; the recursive call
    // splits it like any child, leaving the new root two children.
    auto top = std::make_unique<BTreeNode>();
    top->dirty = true;
    top->page.level = static_cast<std::uint8_t>(root.page.level + 1);
    const std::uint64_t key =
        root.page.level == 0
            ? BTreeTraits<Entry>::Key(BTreeTraits<Entry>::Leaves(root.page).front())
            : root.page.children.front().key;
    top->page.children.push_back({key, root_->ref});
    top->loaded.push_back(std::move(root_));
    root_ = std::move(top);
    // Split the old root as a child of the new one.
    BTreeNode& old = *root_->loaded.front();
    std::vector<Step> up{{root_.get(), 0}};
    Rebalance(old, up, appended);
  }
}

template <class Entry>
BlockRef BTreeEdits<Entry>::WriteNode(BTreeNode& node) {
  // Children are written before their parent so its page holds their new refs; clean loaded
  // children keep the refs they were read with.
  for (std::size_t i = 0; i < node.loaded.size(); ++i) {
    if (node.loaded[i] && node.loaded[i]->dirty)
      node.page.children[i].ref = WriteNode(*node.loaded[i]);
  }
  node.ref = store_.WritePage(BTreeTraits<Entry>::kType, node.page);
  node.dirty = false;
  return node.ref;
}

template <class Entry>
BlockRef BTreeEdits<Entry>::Commit() {
  if (dirty()) base_ = WriteNode(*root_);
  root_.reset();  // keeps memory flat: the next change reloads its path
  return base_;
}

template <class Entry>
void BTreeEdits<Entry>::Reset(BlockRef base) {
  root_.reset();
  base_ = base;
}

// The member definitions live in this file, so these two entry types are the only ones BTreeEdits
// can be used with.
template class BTreeEdits<NodeEntry>;
template class BTreeEdits<BlockEntry>;

}  // namespace pst::ndb
