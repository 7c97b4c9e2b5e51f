// Allocation maps that cannot be trusted (marked not valid by a writer that
// stopped, or by an old writer) are rebuilt from the trees before anything
// is written, so no live block is ever handed out again.

#include <gtest/gtest.h>

#include "ndb_test_files.h"
#include "pst/ndb/amap_page.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

std::vector<Nid> WriteNodes(Database& db, int count) {
  std::vector<Nid> nids;
  for (int i = 0; i < count; ++i) {
    const Nid nid = db.AllocateNid(NidType::kNormalMessage);
    db.PutNode({nid, db.WriteStream(testing::Pattern(9000, nid)), 0, 0x122});
    nids.push_back(nid);
  }
  db.Commit();
  return nids;
}

TEST(MapRebuild, RebuildsMapsMarkedNotValid) {
  for (Format format : {Format::kUnicode, Format::kAnsi}) {
    SCOPED_TRACE(format == Format::kUnicode ? "Unicode" : "ANSI");
    testing_support::TempDir dir;
    const auto path = dir.path() / "invalid_maps.pst";
    std::vector<Nid> nids = WriteNodes(*Database::Create(path, format, Encryption::kHigh), 30);
    // Wipe the first AMap (it would claim every live block is free) and say so.
    auto bytes = testing::ReadFileBytes(path);
    Header header = ParseHeader(bytes);
    header.root.amap_valid = 0;
    const auto encoded = SerializeHeader(header);
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
    const auto empty = SerializeAMapPage(LayoutOf(format), AMapBits{}, kFirstAMapOffset);
    std::copy(empty.begin(), empty.end(), bytes.begin() + kFirstAMapOffset);
    testing::WriteFileBytes(path, bytes);

    auto db = Database::Open(path);
    const auto more = WriteNodes(*db, 30);
    nids.insert(nids.end(), more.begin(), more.end());
    for (Nid nid : nids) {
      EXPECT_EQ(db->ReadData(db->GetNode(nid).data_bid).ReadAll(), testing::Pattern(9000, nid));
    }
    EXPECT_EQ(db->Check(true), std::vector<std::string>{});
  }
}

TEST(MapRebuild, WritesIntoAFileOfAnOldWriter) {
  // Old Outlook versions mark their maps VALID_AMAP1, which no writer may trust.
  constexpr std::uint8_t kValidAMap1 = 0x01;
  testing_support::TempDir dir;
  const auto path = testing_support::WriteFixture("ansi_appointment", dir.path() / "old.pst");
  auto bytes = testing::ReadFileBytes(path);
  Header header = ParseHeader(bytes);
  header.root.amap_valid = kValidAMap1;
  const auto encoded = SerializeHeader(header);
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
  testing::WriteFileBytes(path, bytes);

  auto db = Database::Open(path);
  const auto nids = WriteNodes(*db, 20);
  const auto reopened = Database::Open(path);
  for (Nid nid : nids) {
    EXPECT_EQ(reopened->ReadData(reopened->GetNode(nid).data_bid).ReadAll(),
              testing::Pattern(9000, nid));
  }
  EXPECT_EQ(reopened->Check(), std::vector<std::string>{});
}

}  // namespace
}  // namespace pst::ndb
