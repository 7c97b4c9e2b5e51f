/*
 * Walks every node of a database and hands each heap-on-node to a callback, then does the same for
 * that node's heap-type subnodes. Nodes are filtered first by nid type, then by the signature byte
 * in their first block. ClientOf then reads which kind of heap a visited node holds.
 */
#include "heap_walk.h"

#include "database_node.h"

namespace pst::ltp {

namespace {

bool IsHeapNodeType(ndb::NidType type) {
  using T = ndb::NidType;
  for (T heap : {T::kNormalFolder, T::kSearchFolder, T::kNormalMessage, T::kAssocMessage,
                 T::kAttachment, T::kHierarchyTable, T::kContentsTable, T::kAssocContentsTable,
                 T::kSearchContentsTable, T::kAttachmentTable, T::kRecipientTable})
    if (type == heap) return true;
  return false;
}

// Whether a node's data is a heap-on-node (by its signature byte).
bool HoldsHeap(const NodeSource& node) {
  if (node.BlockCount() == 0) return false;
  std::vector<std::byte> first = node.ReadBlock(0);
  // A block needs more than three bytes to hold both the signature and the client byte that
  // ClientOf reads.
  return first.size() > 3 && first[2] == std::byte{0xEC};
}

}  // namespace

void ForEachHeap(const ndb::Database& database,
                 const std::function<void(const NodeSource&)>& visit) {
  database.ForEachNode([&](const ndb::NodeEntry& entry) {
    ndb::NidType type = ndb::TypeOf(entry.nid);
    // Internal nodes also pass this filter; for them, only the signature check decides.
    if (!IsHeapNodeType(type) && type != ndb::NidType::kInternal) return;
    std::unique_ptr<NodeSource> node = OpenDatabaseNode(database, entry.nid);
    if (!HoldsHeap(*node)) return;
    visit(*node);
    for (const ndb::SubnodeEntry& sub : database.ReadSubnodes(entry.subnode_bid))
      if (IsHeapNodeType(ndb::TypeOf(sub.nid))) {
        // Subnodes are opened through the parent node, which searches its own subnode tree.
        std::unique_ptr<NodeSource> subnode = node->OpenSubnode(sub.nid);
        if (HoldsHeap(*subnode)) visit(*subnode);
      }
  });
}

std::uint8_t ClientOf(const NodeSource& node) {
  return std::to_integer<std::uint8_t>(node.ReadBlock(0)[3]);
}

}  // namespace pst::ltp
