// A folder tree whose hierarchy table lists a folder above it: every walk
// down the tree (the wizard's copy has no record of folders visited) ends,
// seeing each folder once, and the check names the damaged table.

#include <gtest/gtest.h>

#include "pst/messaging/messaging.h"
#include "support/pst_damage.h"
#include "support/test_paths.h"

namespace pst {
namespace {

// Counts the folders below `folder`, as a naive walk would visit them.
int CountBelow(const Store& store, Nid folder, int depth = 0) {
  if (depth > 50) return 1000;  // a walk that went round
  int count = 0;
  for (Nid child : store.Subfolders(folder)) count += 1 + CountBelow(store, child, depth + 1);
  return count;
}

TEST(DamagedFolderTree, WalkDownEndsWhenAFolderListsOneAboveIt) {
  testing_support::TempDir work;
  const auto path = work.path() / "cycle.pst";
  const auto facts = testing_support::MakeDamageSource(path, Format::kUnicode);
  for (const auto& kind : testing_support::DamageKinds()) {
    std::mt19937 random(1);
    if (std::string(kind.name) == "FolderCycle") kind.apply(path, facts, random);
  }
  const auto store = Store::Open(path);
  EXPECT_EQ(CountBelow(*store, store->root_folder()), 4);  // Deleted Items, Inbox, Sub, Other
  EXPECT_TRUE(store->Subfolders(facts.sub).empty());
  const auto problems = CheckFile(path);
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& problem) {
    return problem.find("lists the folder or one above it") != std::string::npos;
  }));
}

}  // namespace
}  // namespace pst
