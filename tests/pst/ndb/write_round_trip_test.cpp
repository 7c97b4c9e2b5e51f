// Files the NDB layer writes, in both formats and with every encryption:
// created, filled, changed and committed, then read back by a fresh reader
// and held to the strict structural check (no wasted space either).

#include <gtest/gtest.h>

#include <map>

#include "ndb_test_files.h"
#include "pst/ndb/ndb.h"
#include "support/file_kind.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

using testing_support::FileKind;

// Each test runs once per FileKind, pairing a format with an encryption, against written.pst in
// dir_. expected_ records the bytes each node should hold, and ExpectContents checks them after
// the file is reopened.
class WrittenFile : public ::testing::TestWithParam<FileKind> {
 protected:
  std::unique_ptr<Database> Create() {
    // StartsEmptyAndSound throws the result away at once and then opens the path, so a created
    // file is expected to be readable even though nothing was committed.
    return Database::Create(path(), GetParam().format, GetParam().encryption);
  }
  std::filesystem::path path() const { return dir_.path() / "written.pst"; }
  // Sizes in these tests are built from this per-format block limit, so they land at the same
  // block boundaries in both formats.
  std::size_t payload() const { return MaxBlockPayload(GetParam().format); }

  // Writes a node whose data is `size` pattern bytes and remembers it.
  Nid PutStreamNode(Database& db, std::size_t size) {
    // The NID also seeds the pattern, so each node gets different bytes and a mix-up between two
    // nodes shows in ExpectContents.
    const Nid nid = db.AllocateNid(NidType::kNormalMessage);
    auto bytes = testing::Pattern(size, nid);
    db.PutNode({nid, db.WriteStream(bytes), 0, 0x122});
    expected_[nid] = std::move(bytes);
    return nid;
  }

  // Checks only the NIDs still in expected_, so nodes erased after a delete or a dropped write are
  // not read.
  void ExpectContents(const Database& db) {
    for (const auto& [nid, bytes] : expected_) {
      SCOPED_TRACE(nid);
      EXPECT_EQ(db.ReadData(db.GetNode(nid).data_bid).ReadAll(), bytes);
    }
  }

  // Maps each NID to the bytes it was last given; putting the same NID again replaces the entry.
  std::map<Nid, std::vector<std::byte>> expected_;

 private:
  testing_support::TempDir dir_;
};

// A file that is created and never committed still reopens with its format and encryption, with no
// nodes and no problems under the strict check.
TEST_P(WrittenFile, StartsEmptyAndSound) {
  Create();
  const auto db = Database::Open(path());
  EXPECT_EQ(db->format(), GetParam().format);
  EXPECT_EQ(db->encryption(), GetParam().encryption);
  std::size_t nodes = 0;
  db->ForEachNode([&](const NodeEntry&) { ++nodes; });
  EXPECT_EQ(nodes, 0u);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, ReadsBackStreamsOfEverySize) {
  {
    // The inner block destroys the writing Database before Open, so the fresh reader sees only
    // what that database left on disk.
    auto db = Create();
    // One byte, one block exactly, a block and a byte, an XBLOCK, and (one
    // case only, it is 8 MB) an XXBLOCK.
    for (std::size_t size :
         {std::size_t{1}, payload(), payload() + 1, 5 * payload() + 17, 1030 * payload() + 5}) {
      PutStreamNode(*db, size);
    }
    db->Commit();
  }
  const auto db = Database::Open(path());
  ExpectContents(*db);
  // The greatest NID is taken to be the last one allocated, the 1030 * payload() + 5 stream: 1030
  // full blocks plus one block of 5 bytes make 1031.
  EXPECT_EQ(db->ReadData(db->GetNode(expected_.rbegin()->first).data_bid).block_count(), 1031u);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, StreamsInPiecesOfAnySize) {
  const auto bytes = testing::Pattern(3 * payload() + 77, 5);
  Nid nid;
  {
    auto db = Create();
    DataWriter writer(*db);
    const std::span<const std::byte> all(bytes);
    // Piece sizes run 1, 4, 13, 40, 121, 364, 1093, 3280, 840 and so on, never above 9001, so they
    // cut across block boundaries; min trims the last piece to what is left.
    for (std::size_t at = 0, piece = 1; at < all.size();
         at += piece, piece = piece * 3 % 9001 + 1) {
      writer.Append(all.subspan(at, std::min(piece, all.size() - at)));
    }
    nid = db->AllocateNid(NidType::kAttachment);
    db->PutNode({nid, writer.Finish(), 0, 0});
    db->Commit();
  }
  const auto db = Database::Open(path());
  const DataTree tree = db->ReadData(db->GetNode(nid).data_bid);
  // 3 * payload() + 77 bytes give three full blocks and one of 77, so DataWriter packs appends
  // into full blocks whatever size the pieces were.
  EXPECT_EQ(tree.block_count(), 4u) << "full blocks but the last";
  EXPECT_EQ(tree.ReadAll(), bytes);
}

TEST_P(WrittenFile, KeepsBlocksAsHeapPages) {
  // The pages are 100 bytes, one full block and 3000 bytes; WriteBlocks must keep each one as its
  // own block and not repack them into full blocks.
  const std::vector<std::vector<std::byte>> pages{
      testing::Pattern(100, 1), testing::Pattern(payload(), 2), testing::Pattern(3000, 3)};
  Nid nid;
  {
    auto db = Create();
    nid = db->AllocateNid(NidType::kNormalFolder);
    db->PutNode({nid, db->WriteBlocks(pages), 0, 0x122});
    db->Commit();
  }
  const auto db = Database::Open(path());
  const DataTree tree = db->ReadData(db->GetNode(nid).data_bid);
  ASSERT_EQ(tree.block_count(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(tree.ReadBlock(i), pages[i]);
}

TEST_P(WrittenFile, RewritesATreeSharingItsUnchangedBlocks) {
  std::vector<std::vector<std::byte>> pages;
  for (std::uint32_t i = 0; i < 5; ++i) pages.push_back(testing::Pattern(payload(), i));
  Nid nid;
  {
    auto db = Create();
    nid = db->AllocateNid(NidType::kContentsTable);
    // Five full blocks, each seeded by its index, so a kept block can be told apart from a
    // replaced one.
    db->PutNode({nid, db->WriteBlocks(pages), 0, 0x122});
    db->Commit();
    // The table grew: a new first block, the next two kept, the rest replaced
    // by two new ones.
    pages.resize(3);
    pages[0] = testing::Pattern(payload(), 7);
    pages.push_back(testing::Pattern(700, 8));
    pages.push_back(testing::Pattern(payload(), 9));
    DataWriter writer(*db);
    writer.AddBlock(pages[0]);
    // Reads the committed tree before PutNode replaces it; after resize(3), pages[1] and pages[2]
    // still hold the bytes of the two reused blocks.
    writer.AddExistingBlocks(db->ReadData(db->GetNode(nid).data_bid), 1, 2);
    writer.AddBlock(pages[3]);
    writer.AddBlock(pages[4]);
    db->PutNode({nid, writer.Finish(), 0, 0x122});
    db->Commit();
  }
  const auto db = Database::Open(path());
  const DataTree tree = db->ReadData(db->GetNode(nid).data_bid);
  ASSERT_EQ(tree.block_count(), pages.size());
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(tree.ReadBlock(i), pages[i]);
  // The strict check after the second commit expects the unshared blocks of the old tree to leave
  // no wasted space.
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, ReadsBackSubnodeTrees) {
  // More subnodes than one SLBLOCK holds, so an SIBLOCK is needed.
  constexpr std::size_t kCount = 1500;
  Nid nid;
  std::vector<SubnodeEntry> written;
  {
    auto db = Create();
    // Subnodes are written in descending NID order, yet the is_sorted check below expects them
    // back in ascending order.
    for (std::size_t i = kCount; i > 0; --i) {
      const Nid sub = MakeNid(NidType::kAttachment, static_cast<std::uint32_t>(i));
      written.push_back({sub, db->WriteStream(testing::Pattern(10 + i, sub)), 0});
    }
    nid = db->AllocateNid(NidType::kNormalMessage);
    db->PutNode({nid, db->WriteStream(testing::Pattern(50, 1)), db->WriteSubnodes(written), 0x122});
    db->Commit();
  }
  const auto db = Database::Open(path());
  const auto subnodes = db->ReadSubnodes(db->GetNode(nid).subnode_bid);
  ASSERT_EQ(subnodes.size(), kCount);
  EXPECT_TRUE(std::is_sorted(subnodes.begin(), subnodes.end(),
                             [](const auto& a, const auto& b) { return a.nid < b.nid; }));
  const auto some =
      db->FindSubnode(db->GetNode(nid).subnode_bid, MakeNid(NidType::kAttachment, 777));
  ASSERT_TRUE(some.has_value());
  // Subnode 777 was written with 10 + 777 = 787 pattern bytes, seeded by its own NID.
  EXPECT_EQ(db->ReadData(some->data_bid).ReadAll(), testing::Pattern(787, some->nid));
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, ReplacesAndDeletesNodesAndReusesTheirSpace) {
  std::vector<Nid> nids;
  {
    auto db = Create();
    // 400 streams of 3000 + 97 * i bytes; this committed size is the baseline that must not grow.
    for (int i = 0; i < 400; ++i) nids.push_back(PutStreamNode(*db, 3000 + 97 * i));
    db->Commit();
  }
  const auto grown = std::filesystem::file_size(path());
  {
    auto db = Database::Open(path());
    // Deletes every even index, 200 nodes, and commits before any new data is written.
    for (std::size_t i = 0; i < nids.size(); i += 2) {
      db->DeleteNode(nids[i]);
      expected_.erase(nids[i]);
    }
    db->Commit();
    // The space of the deleted nodes now holds new ones: the file keeps its size.
    for (std::size_t i = 1; i < nids.size(); i += 2) {
      // The seed nids[i] + 1 makes the new bytes differ from the old ones, and at 2500 bytes they
      // are shorter than any original stream.
      auto bytes = testing::Pattern(2500, nids[i] + 1);
      db->PutNode({nids[i], db->WriteStream(bytes), 0, 0x122});
      expected_[nids[i]] = std::move(bytes);
    }
    for (int i = 0; i < 100; ++i) PutStreamNode(*db, 3000);
    db->Commit();
    EXPECT_EQ(db->FindNode(nids[0]), std::nullopt);
    // Deleting a NID that is no longer in the node B-tree throws Error.
    EXPECT_THROW(db->DeleteNode(nids[0]), Error);
  }
  // Rewrites and 100 new nodes, with the file at the same size, mean that the space from the
  // deletions was used again.
  EXPECT_EQ(std::filesystem::file_size(path()), grown);
  const auto db = Database::Open(path());
  ExpectContents(*db);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, SharesBlocksThroughReferenceCounts) {
  Nid first, second;
  const auto bytes = testing::Pattern(20000, 42);
  {
    auto db = Create();
    const Bid shared = db->WriteStream(bytes);
    first = db->AllocateNid(NidType::kNormalMessage);
    second = db->AllocateNid(NidType::kNormalMessage);
    db->PutNode({first, shared, 0, 0x122});
    // The second reference is added before the second node points at the stream, so deleting the
    // first node must leave the data in place for the second.
    db->AddReference(shared);
    db->PutNode({second, shared, 0, 0x122});
    db->Commit();
    db->DeleteNode(first);
    db->Commit();
  }
  const auto db = Database::Open(path());
  EXPECT_EQ(db->ReadData(db->GetNode(second).data_bid).ReadAll(), bytes);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, DropsWhatWasNotCommitted) {
  {
    auto db = Create();
    PutStreamNode(*db, 100);
    db->Commit();
    const Nid lost = PutStreamNode(*db, 100);
    expected_.erase(lost);
    EXPECT_TRUE(db->has_changes());
  }
  const auto db = Database::Open(path());
  std::size_t nodes = 0;
  db->ForEachNode([&](const NodeEntry&) { ++nodes; });
  EXPECT_EQ(nodes, 1u);
  ExpectContents(*db);
  // Uses only the default Check here, not the strict one that the other tests call.
  EXPECT_EQ(db->Check(), std::vector<std::string>{});
}

TEST_P(WrittenFile, ManyNodesGrowDeepBTrees) {
  {
    auto db = Create();
    // 3000 small nodes, enough that the test name expects the B-trees to grow past one level;
    // NodesOfType must still find every node.
    for (int i = 0; i < 3000; ++i) PutStreamNode(*db, 40);
    db->Commit();
  }
  const auto db = Database::Open(path());
  EXPECT_EQ(db->NodesOfType(NidType::kNormalMessage).size(), 3000u);
  ExpectContents(*db);
  EXPECT_EQ(db->Check(true), std::vector<std::string>{});
}

TEST_P(WrittenFile, AllocatesFreshNids) {
  auto db = Create();
  const Nid a = db->AllocateNid(NidType::kNormalFolder);
  const Nid b = db->AllocateNid(NidType::kNormalFolder);
  EXPECT_EQ(TypeOf(a), NidType::kNormalFolder);
  EXPECT_NE(a, b);
  // Puts a node directly at the index after b, bypassing AllocateNid, to show that the next
  // allocation steps over an index already in use.
  db->PutNode({MakeNid(NidType::kNormalFolder, IndexOf(b) + 1),
               db->WriteStream(testing::Pattern(5, 1)), 0, 0});
  EXPECT_NE(db->AllocateNid(NidType::kNormalFolder),
            MakeNid(NidType::kNormalFolder, IndexOf(b) + 1))
      << "a NID already in the node B-tree is skipped";
}

// One instance per entry of kEveryFileKind, each named by its name field.
INSTANTIATE_TEST_SUITE_P(Ndb, WrittenFile, ::testing::ValuesIn(testing_support::kEveryFileKind),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pst::ndb
