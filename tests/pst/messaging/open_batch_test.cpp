// A batch of messages written to a folder: its rows follow the stored ones
// in the order they were added, and it counts those not read.

#include "pst/messaging/open_batch.h"

#include <gtest/gtest.h>

#include <vector>

#include "pst/messaging/folder.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "support/test_paths.h"

namespace pst::messaging {
namespace {

TEST(OpenBatch, AddsRowsAfterTheStoredOnesAndCountsThoseNotRead) {
  struct Row {
    const char* name;
    int stored;
    std::vector<bool> added_read;
    std::int32_t unread;
  };
  const Row kRows[] = {
      {"into an empty folder", 0, {false, true, false}, 2},
      {"after stored messages", 3, {true, true}, 0},
      {"nothing added", 2, {}, 0},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    const auto path = dir.path() / "store.pst";
    Nid folder = 0;
    std::vector<Nid> expected;
    {
      auto store = Store::Create(path, {Format::kUnicode, Encryption::kNone, u"S", u""});
      folder = store->AddFolder(store->root_folder(), u"F", u"");
      // Writes row.stored empty messages, so the contents table already has rows for the batch to
      // follow.
      store->WriteMessages(folder, std::vector<MessageContent>(row.stored));
      store->Flush();
      expected = store->Messages(folder);
    }
    const auto database = ndb::Database::Open(path);
    OpenBatch batch(*database, {folder, &kNormalMessages});
    for (std::size_t i = 0; i < row.added_read.size(); ++i) {
      // Added nids are built directly from index 0x4000 plus i rather than allocated from the
      // file.
      const Nid nid = ndb::MakeNid(NidType::kNormalMessage, 0x4000 + static_cast<std::uint32_t>(i));
      batch.Add(nid, {}, row.added_read[i]);
      expected.push_back(nid);
    }
    // "into an empty folder" adds unread, read, unread, so 2.
    EXPECT_EQ(batch.unread(), row.unread);
    const std::vector<Nid> added(batch.added().begin(), batch.added().end());
    // added() holds only the batch's own nids, which must equal the tail of expected, in order.
    EXPECT_EQ(added, std::vector<Nid>(expected.end() - static_cast<std::ptrdiff_t>(added.size()),
                                      expected.end()));
    const Nid table = WithType(folder, NidType::kContentsTable);
    // The built table replaces the stored one under the same parent; reading it back must list the
    // stored rows first, then the added ones.
    PutNodeContent(*database, table, database->GetNode(table).parent_nid, batch.BuildTable());
    EXPECT_EQ(RowIds(ltp::TableContext(*DatabaseNode::Open(*database, table))), expected);
  }
}

}  // namespace
}  // namespace pst::messaging
