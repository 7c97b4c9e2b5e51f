// The structural checker: the NDB and LTP checks over every node, then what the
// messaging layer needs: the nodes every store holds ([MS-PST] 2.7.1), each
// folder's item counts against the rows of its contents and associated
// contents tables, and a reading of the visible folder tree as a copy reads it,
// so that the check finds whatever the reader would reject.

#include <set>
#include <sstream>

#include "pst/messaging/messaging.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "pst/messaging/pst_store.h"

namespace pst {
namespace {

using messaging::DatabaseNode;
using messaging::NidType;

constexpr Nid kRequiredNodes[] = {
    messaging::kMessageStoreNid,
    messaging::kNameToIdMapNid,
    messaging::kRootFolderNid,
    0x12D,
    0x12E,
    0x12F,
    messaging::kHierarchyTableTemplateNid,
    messaging::kContentsTableTemplateNid,
    messaging::kAssociatedContentsTableTemplateNid,
    messaging::kSearchManagementQueueNid,
    messaging::kSearchActivityListNid,
};

std::string Hex(Nid nid) {
  std::ostringstream text;
  text << "0x" << std::hex << nid;
  return text.str();
}

bool HoldsHeap(const ndb::NodeEntry& entry) {
  switch (ndb::TypeOf(entry.nid)) {
    case NidType::kNormalFolder:
    case NidType::kSearchFolder:
    case NidType::kNormalMessage:
    case NidType::kAssocMessage:
    case NidType::kHierarchyTable:
    case NidType::kContentsTable:
    case NidType::kAssocContentsTable:
      return true;
    default:
      return entry.nid == messaging::kMessageStoreNid || entry.nid == messaging::kNameToIdMapNid;
  }
}

void Report(std::vector<std::string>& problems, Nid nid, const std::vector<std::string>& found) {
  for (const auto& problem : found) problems.push_back("node " + Hex(nid) + ": " + problem);
}

// A message's tables and attachments, and attached messages inside those.
void CheckSubnodes(const ndb::Database& database, ndb::Bid subnode_bid, Nid owner, int depth,
                   std::vector<std::string>& problems) {
  if (depth > 32) {
    problems.push_back("node " + Hex(owner) + ": subnodes nest too deep");
    return;
  }
  for (const auto& subnode : database.ReadSubnodes(subnode_bid)) {
    const auto type = ndb::TypeOf(subnode.nid);
    if (type == NidType::kLtp) continue;  // a large value, not a heap
    DatabaseNode node(database, subnode.nid, subnode.data_bid, subnode.subnode_bid);
    Report(problems, owner, ltp::CheckNode(node));
    CheckSubnodes(database, subnode.subnode_bid, owner, depth + 1, problems);
  }
}

// A folder's count of its messages or associated messages against the rows
// of the table listing them.
void CheckCount(const ndb::Database& database, Nid folder, const messaging::MessageKind& kind,
                std::vector<std::string>& problems) {
  const Nid table = messaging::WithType(folder, kind.table_type);
  if (!database.FindNode(table)) {
    problems.push_back("folder " + Hex(folder) + " lacks its table " + Hex(table));
    return;
  }
  auto folder_node = DatabaseNode::Open(database, folder);
  auto table_node = DatabaseNode::Open(database, table);
  std::int64_t count = 0;
  if (auto value = ltp::PropertyContext(*folder_node).Get(kind.count_id)) count = value->AsInt32();
  const auto rows = ltp::TableContext(*table_node).RowCount();
  if (static_cast<std::uint64_t>(count) != rows)
    problems.push_back("folder " + Hex(folder) + " counts " + std::to_string(count) +
                       " items but its table " + Hex(table) + " has " + std::to_string(rows));
}

// Reads what a copy reads, as the reader does: each folder below the top of
// the visible tree once, its tables, and each message with its recipients and
// attachments. Everything the reader rejects becomes a problem line.
class ReadingCheck {
 public:
  ReadingCheck(const Store& store, std::vector<std::string>& problems)
      : store_(store), problems_(problems) {}

  void Folder(Nid folder, int depth = 0) {
    if (depth > kMaxDepth) {
      problems_.push_back("folder " + Hex(folder) + ": the folder tree nests too deep");
      return;
    }
    seen_.insert(folder);
    std::vector<Nid> subfolders;
    if (!Try(folder, [&] {
          const FolderInfo info = store_.ReadFolder(folder);
          subfolders = store_.Subfolders(folder);
          if (subfolders.size() < info.subfolder_count)
            problems_.push_back("folder " + Hex(folder) +
                                ": its hierarchy table lists the folder or one above it");
        }))
      return;
    for (const auto& listing : {&Store::Messages, &Store::AssociatedMessages}) {
      std::vector<Nid> messages;
      if (!Try(folder, [&] { messages = (store_.*listing)(folder); })) continue;
      for (Nid message : messages) Try(message, [&] { store_.ReadMessage(message); });
    }
    for (Nid child : subfolders) {
      if (seen_.count(child)) {
        problems_.push_back("folder " + Hex(child) + " is listed below itself or in two places");
        continue;
      }
      Folder(child, depth + 1);
    }
  }

 private:
  static constexpr int kMaxDepth = 300;

  template <typename Read>
  bool Try(Nid nid, Read&& read) {
    try {
      read();
      return true;
    } catch (const Error& error) {
      problems_.push_back("node " + Hex(nid) + ": " + error.what());
      return false;
    }
  }

  const Store& store_;
  std::vector<std::string>& problems_;
  std::set<Nid> seen_;
};

}  // namespace

std::vector<std::string> CheckFile(const std::filesystem::path& path) {
  auto database = ndb::Database::Open(path);
  std::vector<std::string> problems = database->Check();
  for (Nid nid : kRequiredNodes)
    if (!database->FindNode(nid)) problems.push_back("required node " + Hex(nid) + " is missing");
  std::vector<ndb::NodeEntry> heaps;
  database->ForEachNode([&](const ndb::NodeEntry& entry) {
    if (HoldsHeap(entry)) heaps.push_back(entry);
  });
  for (const auto& entry : heaps) {
    try {
      DatabaseNode node(*database, entry.nid, entry.data_bid, entry.subnode_bid);
      Report(problems, entry.nid, ltp::CheckNode(node));
      CheckSubnodes(*database, entry.subnode_bid, entry.nid, 0, problems);
      if (ndb::TypeOf(entry.nid) == NidType::kNormalFolder) {
        CheckCount(*database, entry.nid, messaging::kNormalMessages, problems);
        CheckCount(*database, entry.nid, messaging::kAssociatedMessages, problems);
      }
    } catch (const Error& error) {
      problems.push_back("node " + Hex(entry.nid) + ": " + error.what());
    }
  }
  try {
    const messaging::PstStore store(std::move(database), kDefaultCodePage);
    ReadingCheck(store, problems).Folder(store.root_folder());
  } catch (const Error& error) {
    problems.push_back(std::string("the store cannot be opened: ") + error.what());
  }
  return problems;
}

}  // namespace pst
