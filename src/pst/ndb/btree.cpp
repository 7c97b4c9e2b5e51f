#include "pst/ndb/btree.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "pst/error.h"

namespace pst::ndb {
namespace {

template <class Entry>
struct Traits;

template <>
struct Traits<NodeEntry> {
  static constexpr PageType kType = PageType::kNodeBTree;
  static std::uint64_t Key(const NodeEntry& entry) { return entry.nid; }
  static std::vector<NodeEntry>& Leaves(BTreePage& page) { return page.nodes; }
  static const std::vector<NodeEntry>& Leaves(const BTreePage& page) { return page.nodes; }
};

template <>
struct Traits<BlockEntry> {
  static constexpr PageType kType = PageType::kBlockBTree;
  static std::uint64_t Key(const BlockEntry& entry) { return entry.bid; }
  static std::vector<BlockEntry>& Leaves(BTreePage& page) { return page.blocks; }
  static const std::vector<BlockEntry>& Leaves(const BTreePage& page) { return page.blocks; }
};

[[noreturn]] void ThrowBadLevel(PageType type, const BlockRef& ref) {
  throw Error(ErrorKind::kCorrupt,
              std::string(PageTypeName(type)) + " cLevel does not descend by one (a loop?)",
              At{.offset = ref.ib, .bid = ref.bid});
}

// Index of the child whose subtree holds `key`: the last with btkey <= key.
// Returns children.size() when every btkey is greater.
std::size_t ChildFor(const std::vector<BTreeChild>& children, std::uint64_t key) {
  auto after = std::upper_bound(children.begin(), children.end(), key,
                                [](std::uint64_t k, const BTreeChild& c) { return k < c.key; });
  if (after == children.begin()) return children.size();
  return static_cast<std::size_t>(after - children.begin()) - 1;
}

// The first leaf entry whose key is not below `key`.
template <class Leaves>
auto LeafPosition(Leaves& leaves, std::uint64_t key) {
  using Entry = typename std::remove_cvref_t<Leaves>::value_type;
  return std::lower_bound(leaves.begin(), leaves.end(), key, [](const Entry& e, std::uint64_t k) {
    return Traits<Entry>::Key(e) < k;
  });
}

}  // namespace

template <class Entry>
struct BTree<Entry>::Node {
  BTreePage page;
  BlockRef ref;  // where the page lies on disk; ib 0 for a new page
  bool dirty = false;
  std::vector<std::unique_ptr<Node>> loaded;  // parallel to page.children
};

template <class Entry>
BTree<Entry>::BTree(PageStore& store, const Layout& layout, BlockRef root)
    : store_(store), layout_(layout), root_ref_(root) {}

template <class Entry>
BTree<Entry>::~BTree() = default;

template <class Entry>
std::unique_ptr<typename BTree<Entry>::Node> BTree<Entry>::Load(const BlockRef& ref,
                                                                int expected_level) const {
  auto node = std::make_unique<Node>();
  node->page = *store_.ReadPage(Traits<Entry>::kType, ref);
  if (expected_level >= 0 && node->page.level != expected_level) {
    ThrowBadLevel(Traits<Entry>::kType, ref);
  }
  node->ref = ref;
  node->loaded.resize(node->page.children.size());
  return node;
}

template <class Entry>
const BTreePage& BTree<Entry>::PageOf(const Node* node, const BlockRef& ref, int expected_level,
                                      std::shared_ptr<const BTreePage>& held) const {
  if (node == nullptr) held = store_.ReadPage(Traits<Entry>::kType, ref);
  const BTreePage& page = node != nullptr ? node->page : *held;
  if (expected_level >= 0 && page.level != expected_level) ThrowBadLevel(Traits<Entry>::kType, ref);
  return page;
}

template <class Entry>
std::optional<Entry> BTree<Entry>::Find(std::uint64_t key) const {
  // Lookups come in runs within one leaf (the blocks of one message lie
  // together), so the last leaf read is tried first while nothing changes.
  if (!root_ && last_leaf_.page && key >= last_leaf_.low && key < last_leaf_.high)
    return FindInLeaf(*last_leaf_.page, key);
  const Node* node = root_.get();
  BlockRef ref = root_ref_;
  std::shared_ptr<const BTreePage> held;
  int expected_level = -1;
  std::uint64_t low = 0;
  std::uint64_t high = UINT64_MAX;
  for (int depth = 0; depth <= kMaxBTreeLevel; ++depth) {
    const BTreePage& page = PageOf(node, ref, expected_level, held);
    if (page.level == 0) {
      if (held) last_leaf_ = {held, low, high};
      return FindInLeaf(page, key);
    }
    const std::size_t child = ChildFor(page.children, key);
    if (child == page.children.size()) return std::nullopt;
    low = page.children[child].key;
    if (child + 1 < page.children.size()) high = page.children[child + 1].key;
    ref = page.children[child].ref;
    node = node != nullptr ? node->loaded[child].get() : nullptr;
    expected_level = page.level - 1;
  }
  ThrowBadLevel(Traits<Entry>::kType, ref);
}

template <class Entry>
std::optional<Entry> BTree<Entry>::FindInLeaf(const BTreePage& page, std::uint64_t key) {
  const auto& leaves = Traits<Entry>::Leaves(page);
  auto found = LeafPosition(leaves, key);
  if (found == leaves.end() || Traits<Entry>::Key(*found) != key) return std::nullopt;
  return *found;
}

template <class Entry>
void BTree<Entry>::ForEach(const std::function<void(const Entry&)>& visit) const {
  std::unordered_set<std::uint64_t> seen;
  Visit(root_.get(), root_ref_, -1, seen, visit);
}

template <class Entry>
void BTree<Entry>::Visit(const Node* node, const BlockRef& ref, int expected_level,
                         std::unordered_set<std::uint64_t>& seen,
                         const std::function<void(const Entry&)>& visit) const {
  // Levels bound the depth; pages shared between parents could still make a
  // small file take forever, so each page on disk is visited once.
  if (node == nullptr && !seen.insert(ref.ib).second) {
    throw Error(ErrorKind::kCorrupt,
                std::string(PageTypeName(Traits<Entry>::kType)) + " is reached twice",
                At{.offset = ref.ib, .bid = ref.bid});
  }
  std::shared_ptr<const BTreePage> held;
  const BTreePage& page = PageOf(node, ref, expected_level, held);
  if (page.level == 0) {
    for (const Entry& entry : Traits<Entry>::Leaves(page)) visit(entry);
    return;
  }
  for (std::size_t i = 0; i < page.children.size(); ++i) {
    const Node* child = node != nullptr ? node->loaded[i].get() : nullptr;
    Visit(child, page.children[i].ref, page.level - 1, seen, visit);
  }
}

template <class Entry>
void BTree<Entry>::MarkDirty(Node& node) {
  if (node.dirty) return;
  if (node.ref.ib != 0) store_.RetirePage(node.ref.ib);
  node.dirty = true;
}

template <class Entry>
typename BTree<Entry>::Node& BTree<Entry>::PinPath(std::uint64_t key, std::vector<Step>& path) {
  if (!root_) root_ = Load(root_ref_, -1);
  Node* node = root_.get();
  for (int depth = 0; node->page.level > 0; ++depth) {
    if (depth > kMaxBTreeLevel || node->page.children.empty()) {
      ThrowBadLevel(Traits<Entry>::kType, node->ref);
    }
    std::size_t child = ChildFor(node->page.children, key);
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
void BTree<Entry>::Put(const Entry& entry) {
  std::vector<Step>& path = path_;
  path.clear();
  Node& leaf = PinPath(Traits<Entry>::Key(entry), path);
  auto& leaves = Traits<Entry>::Leaves(leaf.page);
  const std::uint64_t key = Traits<Entry>::Key(entry);
  auto at = LeafPosition(leaves, key);
  const bool appended = at == leaves.end();
  if (at != leaves.end() && Traits<Entry>::Key(*at) == key) {
    *at = entry;
  } else {
    leaves.insert(at, entry);
  }
  Rebalance(leaf, path, appended);
}

template <class Entry>
bool BTree<Entry>::Erase(std::uint64_t key) {
  std::vector<Step>& path = path_;
  path.clear();
  Node& leaf = PinPath(key, path);
  auto& leaves = Traits<Entry>::Leaves(leaf.page);
  auto at = LeafPosition(leaves, key);
  if (at == leaves.end() || Traits<Entry>::Key(*at) != key) return false;
  leaves.erase(at);
  Rebalance(leaf, path, false);
  return true;
}

// After a leaf changed: marks the path dirty, refreshes btkeys, splits pages
// that overflowed and drops pages that emptied.
template <class Entry>
void BTree<Entry>::Rebalance(Node& leaf, std::vector<Step>& path, bool appended) {
  MarkDirty(leaf);
  Node* node = &leaf;
  for (auto step = path.rbegin(); step != path.rend(); ++step) {
    Node& parent = *step->node;
    MarkDirty(parent);
    auto& children = parent.page.children;
    const std::size_t i = step->child;
    const bool empty = node->page.level == 0 ? Traits<Entry>::Leaves(node->page).empty()
                                             : node->page.children.empty();
    if (empty) {
      children.erase(children.begin() + static_cast<std::ptrdiff_t>(i));
      parent.loaded.erase(parent.loaded.begin() + static_cast<std::ptrdiff_t>(i));
      node = &parent;
      continue;
    }
    children[i].key = node->page.level == 0
                          ? Traits<Entry>::Key(Traits<Entry>::Leaves(node->page).front())
                          : node->page.children.front().key;
    const std::size_t count = node->page.level == 0 ? Traits<Entry>::Leaves(node->page).size()
                                                    : node->page.children.size();
    if (count > MaxEntries(layout_, Traits<Entry>::kType, node->page.level)) {
      // Appends fill pages completely; other inserts split them in half.
      const std::size_t keep = appended ? count - 1 : count / 2;
      auto right = std::make_unique<Node>();
      right->dirty = true;
      right->page.level = node->page.level;
      if (node->page.level == 0) {
        auto& from = Traits<Entry>::Leaves(node->page);
        Traits<Entry>::Leaves(right->page)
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
          right->page.level == 0 ? Traits<Entry>::Key(Traits<Entry>::Leaves(right->page).front())
                                 : right->page.children.front().key;
      children.insert(children.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                      BTreeChild{right_key, {}});
      parent.loaded.insert(parent.loaded.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                           std::move(right));
    }
    node = &parent;
  }
  // The root itself.
  Node& root = *root_;
  const std::size_t count =
      root.page.level == 0 ? Traits<Entry>::Leaves(root.page).size() : root.page.children.size();
  if (root.page.level > 0 && count == 0) {
    root.page = BTreePage{};
    root.loaded.clear();
  } else if (count > MaxEntries(layout_, Traits<Entry>::kType, root.page.level)) {
    auto top = std::make_unique<Node>();
    top->dirty = true;
    top->page.level = static_cast<std::uint8_t>(root.page.level + 1);
    const std::uint64_t key = root.page.level == 0
                                  ? Traits<Entry>::Key(Traits<Entry>::Leaves(root.page).front())
                                  : root.page.children.front().key;
    top->page.children.push_back({key, root_->ref});
    top->loaded.push_back(std::move(root_));
    root_ = std::move(top);
    // Split the old root as a child of the new one.
    Node& old = *root_->loaded.front();
    std::vector<Step> up{{root_.get(), 0}};
    Rebalance(old, up, appended);
  }
}

template <class Entry>
bool BTree<Entry>::dirty() const {
  return root_ && root_->dirty;
}

template <class Entry>
BlockRef BTree<Entry>::WriteNode(Node& node) {
  for (std::size_t i = 0; i < node.loaded.size(); ++i) {
    if (node.loaded[i] && node.loaded[i]->dirty)
      node.page.children[i].ref = WriteNode(*node.loaded[i]);
  }
  node.ref = store_.WritePage(Traits<Entry>::kType, node.page);
  node.dirty = false;
  return node.ref;
}

template <class Entry>
BlockRef BTree<Entry>::Commit() {
  if (dirty()) root_ref_ = WriteNode(*root_);
  root_.reset();  // keeps memory flat: the next change reloads its path
  last_leaf_ = {};
  return root_ref_;
}

template <class Entry>
void BTree<Entry>::Reset(BlockRef root) {
  root_.reset();
  last_leaf_ = {};
  root_ref_ = root;
}

template class BTree<NodeEntry>;
template class BTree<BlockEntry>;

}  // namespace pst::ndb
