// Every sample opens with the format and encryption samples/README.md lists,
// its whole node and block B-trees walk, every node's data and subnodes read,
// and the structural check finds nothing. The samples are never changed.

#include <gtest/gtest.h>

#include <string>

#include "ndb_test_files.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/ndb.h"
#include "support/row_name.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

using testing_support::SamplePath;

// The format and encryption expected for one file of the samples directory; each row becomes one
// instance of every parameterized test.
struct Sample {
  const char* file;
  Format format;
  Encryption encryption;
};

// From samples/README.md.
constexpr Sample kSamples[] = {
    {"pstsdk_test_ansi.pst", Format::kAnsi, Encryption::kCompressible},
    {"pstsdk_test_unicode.pst", Format::kUnicode, Encryption::kCompressible},
    {"pstsdk_sample1.pst", Format::kUnicode, Encryption::kCompressible},
    {"pstsdk_sample2.pst", Format::kAnsi, Encryption::kCompressible},
    {"outlookpstrs_Empty.pst", Format::kUnicode, Encryption::kCompressible},
    {"pst2john_2003_no-encryption_quickquick.pst", Format::kUnicode, Encryption::kNone},
    {"pst2john_2003_high-encryption_quickquick.pst", Format::kUnicode, Encryption::kHigh},
    {"pst2john_2003_compressable-encryption_quickquick.pst", Format::kUnicode,
     Encryption::kCompressible},
    {"pst2john_97_outlook_pass12345.pst", Format::kAnsi, Encryption::kCompressible},
    {"pst2john_Outlook_enc.pst", Format::kUnicode, Encryption::kCompressible},
    {"asposepy_Outlook.pst", Format::kUnicode, Encryption::kCompressible},
    {"asposenet_PersonalStorageFile1_72contacts.pst", Format::kUnicode, Encryption::kCompressible},
    {"pstreader_hughbe_Outlook.pst", Format::kUnicode, Encryption::kCompressible},
    {"pstreader_Personal_Folders_ansi.pst", Format::kAnsi, Encryption::kCompressible},
    {"rubymsg_200recipients.pst", Format::kUnicode, Encryption::kCompressible},
    {"rubymsg_attachAndInline.pst", Format::kUnicode, Encryption::kCompressible},
    {"rubymsg_msgInMsg.pst", Format::kUnicode, Encryption::kCompressible},
    {"javalibpst_dist-list.pst", Format::kUnicode, Encryption::kCompressible},
    {"gopst_32-bit.pst", Format::kAnsi, Encryption::kCompressible},
};

class SampleFile : public ::testing::TestWithParam<Sample> {};

// Names each instance after its file, passed through RowName, so a failure points at the sample.
std::string Name(const ::testing::TestParamInfo<Sample>& info) {
  return testing_support::RowName(info.param.file);
}

TEST_P(SampleFile, OpensWithItsFormatAndEncryption) {
  const auto db = Database::Open(SamplePath(GetParam().file));
  EXPECT_EQ(db->format(), GetParam().format);
  EXPECT_EQ(db->encryption(), GetParam().encryption);
}

TEST_P(SampleFile, ReadsEveryNodeAndSubnode) {
  const auto path = SamplePath(GetParam().file);
  // A CRC of the whole file, taken before and after the walk, shows that opening and reading leave
  // the sample's bytes unchanged.
  const std::uint32_t before = ComputeCrc(testing::ReadFileBytes(path));
  const auto db = Database::Open(path);
  std::size_t nodes = 0;
  Nid previous = 0;
  db->ForEachNode([&](const NodeEntry& node) {
    // NIDs must strictly increase: previous starts at 0, so the first node needs a nonzero NID,
    // and a repeated or backward one fails.
    EXPECT_GT(node.nid, previous) << "NBT order";
    previous = node.nid;
    ++nodes;
    const DataTree data = db->ReadData(node.data_bid);
    // Reading every block must yield exactly the size the data tree reports.
    EXPECT_EQ(data.ReadAll().size(), data.size());
    for (const SubnodeEntry& sub : db->ReadSubnodes(node.subnode_bid)) {
      EXPECT_EQ(db->ReadData(sub.data_bid).ReadAll().size(), db->ReadData(sub.data_bid).size());
      // Looking a subnode up by its NID must return the same entry the listing gave.
      EXPECT_EQ(db->FindSubnode(node.subnode_bid, sub.nid), sub);
    }
  });
  // More than 20 nodes guards against a walk that stops early yet still passes every check above.
  EXPECT_GT(nodes, 20u);
  EXPECT_EQ(ComputeCrc(testing::ReadFileBytes(path)), before) << "the sample changed";
}

// The message store's data is a heap-on-node ([MS-PST] 2.3.1.2: bSig 0xEC at
// offset 2), which only shows after the right decoding.
TEST_P(SampleFile, DecodesTheMessageStoreHeap) {
  const auto db = Database::Open(SamplePath(GetParam().file));
  const DataTree store = db->ReadData(db->GetNode(0x21).data_bid);
  // These asserts stop the test before it indexes a missing block, or bytes 2 and 3 of a block
  // shorter than four bytes.
  ASSERT_GE(store.block_count(), 1u);
  const auto first = store.ReadBlock(0);
  ASSERT_GE(first.size(), 4u);
  EXPECT_EQ(first[2], std::byte{0xEC});
  EXPECT_EQ(first[3], std::byte{0xBC});  // bClientSig: a property context
}

TEST_P(SampleFile, PassesTheStructuralCheck) {
  const auto db = Database::Open(SamplePath(GetParam().file));
  EXPECT_EQ(db->Check(), std::vector<std::string>{});
}

// Instantiates every TEST_P above once for each row of kSamples, with test names from Name.
INSTANTIATE_TEST_SUITE_P(Ndb, SampleFile, ::testing::ValuesIn(kSamples), Name);

TEST(SampleFile, RejectsTheDamagedHeader) {
  try {
    Database::Open(SamplePath("asposenet_BAD_header_crc.pst"));
    // This is reached only if Open returned; the file must instead be refused with an Error of
    // kind kCorrupt whose message names the partial header CRC.
    FAIL() << "opened a file with a wrong header CRC";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), ErrorKind::kCorrupt);
    EXPECT_NE(std::string(error.what()).find("HEADER dwCRCPartial mismatch"), std::string::npos)
        << error.what();
  }
}

TEST(SampleFile, ReadsRangesOfAStream) {
  const auto db = Database::Open(SamplePath("pst2john_97_outlook_pass12345.pst"));
  // The largest node data in the file spans several blocks.
  DataTree largest;
  db->ForEachNode([&](const NodeEntry& node) {
    DataTree data = db->ReadData(node.data_bid);
    if (data.size() > largest.size()) largest = data;
  });
  ASSERT_GT(largest.block_count(), 1u);
  const auto whole = largest.ReadAll();
  for (const std::uint64_t offset : {std::uint64_t{0}, std::uint64_t{8000}, largest.size() / 2}) {
    // Each read is 9000 bytes or up to the end of the data, whichever is shorter; for data of
    // 20000 bytes, offsets 0, 8000 and 10000 each read 9000 bytes and are compared with the same
    // span of the whole.
    std::vector<std::byte> part(std::min<std::uint64_t>(9000, largest.size() - offset));
    largest.Read(offset, part);
    EXPECT_TRUE(
        std::equal(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(offset)));
  }
  // Two bytes starting at the last byte reach one past the end, which Read must refuse by
  // throwing.
  std::vector<std::byte> past(2);
  EXPECT_THROW(largest.Read(largest.size() - 1, past), Error);
}

}  // namespace
}  // namespace pst::ndb
