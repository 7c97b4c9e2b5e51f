// A store's commits and rollbacks: a rollback takes back the file's
// messages and the folders held in memory since the last commit, and no
// further.

#include "pst/messaging/commits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batches_over_folder.h"
#include "pst/messaging/folder.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "support/test_paths.h"

namespace pst::messaging {
namespace {

// What is left of the steps' writes.
struct Left {
  std::size_t rows;  // stored in the folder's table, or unsaved in its batch
  bool folder;       // the folder added in memory
  bool added;
  friend bool operator==(const Left&, const Left&) = default;
};

void PrintTo(const Left& left, std::ostream* out) {
  *out << "{rows " << left.rows << ", folder " << left.folder << ", added " << left.added << "}";
}

TEST(Commits, RollsBackToTheLastCommit) {
  struct Row {
    const char* name;
    std::vector<std::string> steps;  // "message", "folder", "commit", "rollback"
    Left left;
  };
  const Row kRows[] = {
      {"nothing committed", {"message", "folder"}, {1, true, true}},
      {"committed", {"message", "folder", "commit"}, {1, true, false}},
      {"rolled back", {"message", "folder", "rollback"}, {0, false, false}},
      {"rolled back after a commit", {"message", "folder", "commit", "rollback"}, {1, true, false}},
      {"only what came since", {"message", "commit", "message", "rollback"}, {1, false, false}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    BatchesOverFolder store(dir.path() / "store.pst", Format::kUnicode);
    const Nid folder = store.folder;
    FolderWrites& folder_writes = store.folder_writes;
    MessageBatches& batches = store.batches;
    CopyReader reader(*store.database, store.names, kDefaultCodePage);
    Commits commits(*store.database, folder_writes, batches, store.names, reader);
    const Nid added_folder = store.database->AllocateNid(NidType::kNormalFolder);
    for (const std::string& step : row.steps) {
      if (step == "commit") {
        commits.Commit();
      } else if (step == "rollback") {
        commits.RollBack();
      } else if (step == "folder") {
        folder_writes.unwritten().Add(added_folder, folder, {});
        commits.Added();
      } else {
        store.Add({});
        commits.Added();
      }
    }
    auto table = DatabaseNode::Open(*store.database, WithType(folder, NidType::kContentsTable));
    EXPECT_EQ((Left{ltp::TableContext(*table).RowCount() +
                        batches.Unsaved(folder, NidType::kContentsTable).size(),
                    folder_writes.unwritten().Find(added_folder) != nullptr, commits.added()}),
              row.left);
  }
}

}  // namespace
}  // namespace pst::messaging
