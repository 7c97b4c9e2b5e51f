// The node and block B-trees under a long run of random inserts, replaces
// and deletes, checked against a plain map after every commit: splits,
// emptied pages and new lowest keys at every level.

#include <gtest/gtest.h>

#include <map>
#include <random>

#include "ndb_test_files.h"
#include "pst/ndb/ndb.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

class NodeBTree : public ::testing::TestWithParam<Format> {};

TEST_P(NodeBTree, AgreesWithAMapThroughRandomChanges) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "btree.pst";
  auto db = Database::Create(path, GetParam(), Encryption::kNone);
  std::map<Nid, std::uint32_t> model;  // nid -> pattern seed of its data
  std::mt19937 random(1234);
  for (int round = 0; round < 12; ++round) {
    for (int step = 0; step < 400; ++step) {
      const Nid nid = MakeNid(NidType::kNormalMessage, random() % 3000 + 1);
      const auto action = random() % 3;
      if (action == 2 && model.count(nid)) {
        db->DeleteNode(nid);
        model.erase(nid);
        ASSERT_EQ(db->FindNode(nid), std::nullopt);
        continue;
      }
      const std::uint32_t seed = random();
      const Bid data = db->WriteStream(testing::Pattern(1 + seed % 300, seed));
      db->PutNode({nid, data, 0, 0x122});
      model[nid] = seed;
      ASSERT_EQ(db->GetNode(nid).data_bid, data) << "before the commit too";
    }
    db->Commit();
    std::vector<Nid> listed;
    db->ForEachNode([&](const NodeEntry& node) { listed.push_back(node.nid); });
    ASSERT_EQ(listed.size(), model.size()) << "round " << round;
    auto expected = model.begin();
    for (Nid nid : listed) EXPECT_EQ(nid, (expected++)->first);
    for (const auto& [nid, seed] : model) {
      ASSERT_EQ(db->ReadData(db->GetNode(nid).data_bid).ReadAll(),
                testing::Pattern(1 + seed % 300, seed));
    }
    EXPECT_EQ(db->FindNode(MakeNid(NidType::kNormalMessage, 5000)), std::nullopt);
  }
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
  // Deleting everything leaves empty, sound trees.
  for (const auto& [nid, seed] : model) db->DeleteNode(nid);
  db->Commit();
  std::size_t left = 0;
  db->ForEachNode([&](const NodeEntry&) { ++left; });
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Ndb, NodeBTree, ::testing::Values(Format::kUnicode, Format::kAnsi),
                         [](const auto& info) {
                           return std::string(info.param == Format::kUnicode ? "Unicode" : "Ansi");
                         });

}  // namespace
}  // namespace pst::ndb
