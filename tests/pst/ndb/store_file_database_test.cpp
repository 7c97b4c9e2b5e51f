// The whole node and block B-trees walk, every node's data and subnodes read,
// the format and encryption are those pffinfo reports, and the structural
// check finds nothing. The file is never changed.

#include "store_file_database_test.h"

#include <string>

#include "pst/ndb/crc.h"
#include "pst/ndb/ndb.h"
#include "support/file_bytes.h"
#include "support/pffinfo_reading.h"

namespace pst::ndb {
namespace {

std::uint32_t FileCrc(const std::filesystem::path& path) {
  const std::string bytes = testing_support::ReadFileBytes(path);
  return ComputeCrc(std::as_bytes(std::span(bytes.data(), bytes.size())));
}

}  // namespace

TEST_P(StoreFileDatabase, OpensWithTheFormatAndEncryptionPffinfoReports) {
  const auto path = GetParam().Path();
  const auto info = testing_support::ReadPffInfo(path);
  const auto db = Database::Open(path);
  EXPECT_EQ(db->format() == Format::kUnicode ? "64-bit" : "32-bit", info.file_type);
  const char* encryption = db->encryption() == Encryption::kNone           ? "none"
                           : db->encryption() == Encryption::kCompressible ? "compressible"
                                                                           : "high";
  EXPECT_EQ(encryption, info.encryption);
}

TEST_P(StoreFileDatabase, ReadsEveryNodeAndSubnode) {
  const auto path = GetParam().Path();
  const std::uint32_t before = FileCrc(path);
  const auto db = Database::Open(path);
  std::size_t nodes = 0;
  Nid previous = 0;
  db->ForEachNode([&](const NodeEntry& node) {
    EXPECT_GT(node.nid, previous) << "NBT order";
    previous = node.nid;
    ++nodes;
    const DataTree data = db->ReadData(node.data_bid);
    EXPECT_EQ(data.ReadAll().size(), data.size());
    for (const SubnodeEntry& sub : db->ReadSubnodes(node.subnode_bid)) {
      EXPECT_EQ(db->ReadData(sub.data_bid).ReadAll().size(), db->ReadData(sub.data_bid).size());
      EXPECT_EQ(db->FindSubnode(node.subnode_bid, sub.nid), sub);
    }
  });
  EXPECT_GT(nodes, 20u);
  EXPECT_EQ(FileCrc(path), before) << "the file changed";
}

// The message store's data is a heap-on-node ([MS-PST] 2.3.1.2: bSig 0xEC at
// offset 2), which only shows after the right decoding.
TEST_P(StoreFileDatabase, DecodesTheMessageStoreHeap) {
  const auto db = Database::Open(GetParam().Path());
  const DataTree store = db->ReadData(db->GetNode(0x21).data_bid);
  ASSERT_GE(store.block_count(), 1u);
  const auto first = store.ReadBlock(0);
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[2], std::byte{0xEC});
  EXPECT_EQ(first[3], std::byte{0xBC});  // bClientSig: a property context
}

TEST_P(StoreFileDatabase, PassesTheStructuralCheck) {
  const auto db = Database::Open(GetParam().Path());
  EXPECT_EQ(db->Check(), std::vector<std::string>{});
}

TEST_P(StoreFileOpening, OpensExactlyWhenPffinfoDoes) {
  const auto path = GetParam().Path();
  if (testing_support::PffinfoOpens(path)) {
    EXPECT_NO_THROW(Database::Open(path));
    return;
  }
  try {
    Database::Open(path);
    ADD_FAILURE() << "opened a file pffinfo finds damaged";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kCorrupt) << error.what();
  }
}

}  // namespace pst::ndb
