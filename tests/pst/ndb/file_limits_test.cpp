// Growth at the edges of the formats: an ANSI file stops below 2 GB with
// kLimit and stays readable; a Unicode file grows past 4 GB. Both start from
// a file whose header claims it is already that large (the tail is sparse),
// so the tests stay small and fast.

#include <gtest/gtest.h>

#include "ndb_test_files.h"
#include "pst/ndb/amap_page.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

// Makes a fresh file look `regions` allocation regions long.
void PretendToBeLarge(const std::filesystem::path& path, std::uint64_t regions) {
  auto bytes = testing::ReadFileBytes(path);
  Header header = ParseHeader(bytes);
  header.root.file_eof = RegionStart(regions);
  header.root.last_amap = RegionStart(regions - 1);
  const auto encoded = SerializeHeader(header);
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
  testing::WriteFileBytes(path, bytes);
  std::filesystem::resize_file(path, header.root.file_eof);
}

TEST(FileLimits, AnsiFileStopsBelowTwoGigabytes) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "ansi.pst";
  Database::Create(path, Format::kAnsi, Encryption::kNone);
  // The last whole region that ends within 2 GiB.
  const std::uint64_t regions = (kAnsiFileLimit - kFirstAMapOffset) / kRegionSize;
  PretendToBeLarge(path, regions);
  std::vector<Nid> committed;
  {
    auto db = Database::Open(path);
    try {
      for (int i = 0; i < 100; ++i) {
        const Nid nid = db->AllocateNid(NidType::kNormalMessage);
        db->PutNode({nid, db->WriteStream(testing::Pattern(50000, nid)), 0, 0x122});
        db->Commit();
        committed.push_back(nid);
      }
      FAIL() << "the ANSI file grew past its limit";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kLimit) << error.what();
      EXPECT_NE(std::string(error.what()).find("2 GB"), std::string::npos) << error.what();
    }
  }
  EXPECT_LE(std::filesystem::file_size(path), kAnsiFileLimit);
  ASSERT_FALSE(committed.empty()) << "the free space of the first region was used first";
  const auto db = Database::Open(path);
  for (Nid nid : committed) {
    EXPECT_EQ(db->ReadData(db->GetNode(nid).data_bid).ReadAll(), testing::Pattern(50000, nid));
  }
}

TEST(FileLimits, UnicodeFileGrowsPastFourGigabytes) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "unicode.pst";
  Database::Create(path, Format::kUnicode, Encryption::kHigh);
  const std::uint64_t regions = ((std::uint64_t{1} << 32) - kFirstAMapOffset) / kRegionSize + 1;
  PretendToBeLarge(path, regions);
  std::vector<Nid> nids;
  {
    auto db = Database::Open(path);
    for (int i = 0; i < 40; ++i) {
      const Nid nid = db->AllocateNid(NidType::kNormalMessage);
      db->PutNode({nid, db->WriteStream(testing::Pattern(30000, nid)), 0, 0x122});
      nids.push_back(nid);
    }
    db->Commit();
  }
  EXPECT_GT(std::filesystem::file_size(path), std::uint64_t{1} << 32);
  const auto db = Database::Open(path);
  for (Nid nid : nids) {
    EXPECT_EQ(db->ReadData(db->GetNode(nid).data_bid).ReadAll(), testing::Pattern(30000, nid));
  }
}

}  // namespace
}  // namespace pst::ndb
