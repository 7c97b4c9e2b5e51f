// The node database checks over every fixture store, a damaged header, and
// ranges of a stream that spans several blocks.

#include <gtest/gtest.h>

#include <string>

#include "pst/ndb/ndb.h"
#include "store_file_database_test.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

// Each fixture store becomes one instance of the shared database checks, named by
// StoreFileRowName.
INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileDatabase,
                         ::testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);
// The opening checks run over the same fixture list, so a fixture added to it is covered by both
// suites.
INSTANTIATE_TEST_SUITE_P(Fixtures, StoreFileOpening,
                         ::testing::ValuesIn(testing_support::FixtureFiles()),
                         testing_support::StoreFileRowName);

TEST(DamagedFile, RejectsTheHeaderWithAWrongCrc) {
  testing_support::TempDir work;
  const auto path = testing_support::WriteDamagedHeaderFixture(work.path() / "damaged.pst");
  try {
    Database::Open(path);
    // Reached only if Open returns, because a header with a wrong CRC must be rejected by a throw.
    FAIL() << "opened a file with a wrong header CRC";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kCorrupt);
    EXPECT_NE(std::string(error.what()).find("HEADER dwCRCPartial mismatch"), std::string::npos)
        << error.what();
  }
}

TEST(DataTree, ReadsRangesOfAStream) {
  // The fixture's long body, in a subnode of its message, spans several blocks.
  const auto db = Database::Open(testing_support::FixturePath("ansi_many_folders"));
  DataTree largest;
  // Keeps the stream with the most bytes seen so far; on a tie the first one found stays.
  const auto keep_largest = [&](Bid bid) {
    DataTree data = db->ReadData(bid);
    if (data.size() > largest.size()) largest = data;
  };
  // Both nodes and their subnodes are searched, since the long body lies in a subnode.
  db->ForEachNode([&](const NodeEntry& node) {
    keep_largest(node.data_bid);
    for (const SubnodeEntry& sub : db->ReadSubnodes(node.subnode_bid)) keep_largest(sub.data_bid);
  });
  ASSERT_GT(largest.block_count(), 1u);
  const auto whole = largest.ReadAll();
  for (const std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{8000}, largest.size() / 2}) {
    // At most 9000 bytes, fewer where less remains: with size 12000 and offset 6000 it reads 6000,
    // so no read runs off the end.
    std::vector<std::byte> part(std::min<std::uint64_t>(9000, largest.size() - offset));
    largest.Read(offset, part);
    EXPECT_TRUE(
        std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset)));
  }
  // Two bytes from the last byte overrun the end by one, which must throw rather than give a short
  // read.
  std::vector<std::byte> past(2);
  EXPECT_THROW(largest.Read(largest.size() - 1, past), Error);
}

}  // namespace
}  // namespace pst::ndb
