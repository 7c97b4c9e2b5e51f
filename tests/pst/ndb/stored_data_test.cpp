// Data copied between files as stored: blocks keep their bytes, cut and CRC,
// take a new id and place, and read back as the source's data; a damaged
// source block comes back as the error with the new file as it was.

#include <gtest/gtest.h>

#include <algorithm>

#include "ndb_test_files.h"
#include "pst/ndb/cyclic_encoding.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/permute_encoding.h"
#include "support/file_kind.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

using testing_support::FileKind;

// The kinds of file that take another's blocks as stored: all but ANSI with
// high encryption.
std::vector<FileKind> TakingKinds() {
  std::vector<FileKind> kinds;
  for (const FileKind& kind : testing_support::kEveryFileKind)
    if (kind.format == Format::kUnicode || kind.encryption != Encryption::kHigh)
      kinds.push_back(kind);
  return kinds;
}

constexpr Nid kNode = 0x200004;

class StoredDataCopy : public ::testing::TestWithParam<FileKind> {
 protected:
  std::unique_ptr<Database> Create(const char* name) {
    return Database::Create(dir_.path() / name, GetParam().format, GetParam().encryption);
  }
  std::filesystem::path Path(const char* name) const { return dir_.path() / name; }

  // A source whose node holds `blocks` as its data tree, committed.
  Bid WriteSource(const std::vector<std::vector<std::byte>>& blocks) {
    auto source = Create("source.pst");
    const Bid bid = source->WriteBlocks(blocks);
    source->PutNode({kNode, bid, 0, 0x122});
    source->Commit();
    return bid;
  }

  // A target with other data written first, so that the copy gets other ids
  // and offsets than in the source.
  std::unique_ptr<Database> TargetWithOtherData() {
    auto target = Create("target.pst");
    EXPECT_TRUE(target->TakesStoredData(*Database::Open(Path("source.pst"))));
    target->PutNode({0x200024, target->WriteStream(testing::Pattern(5000, 3)), 0, 0x122});
    target->Commit();
    return target;
  }

  testing_support::TempDir dir_;
};

// Blocks of uneven sizes: a copy that cut the data anew would not keep them.
std::vector<std::vector<std::byte>> UnevenBlocks(std::size_t count, std::size_t largest) {
  std::vector<std::vector<std::byte>> blocks;
  for (std::size_t i = 0; i < count; ++i)
    blocks.push_back(
        testing::Pattern(largest - (i * 977) % (largest / 2), static_cast<std::uint32_t>(i)));
  return blocks;
}

// Where `data` lies in a file's bytes as a block of a new file stores it:
// encoded, under high encryption by one of the first block ids.
std::vector<std::byte>::iterator FindStored(std::vector<std::byte>& file,
                                            const std::vector<std::byte>& data,
                                            Encryption encryption) {
  for (Bid bid = 4; bid < 64; bid += 4) {
    auto stored = data;
    if (encryption == Encryption::kCompressible) PermuteEncode(stored);
    if (encryption == Encryption::kHigh) CyclicCode(stored, static_cast<std::uint32_t>(bid));
    const auto at = std::search(file.begin(), file.end(), stored.begin(), stored.end());
    if (at != file.end() || encryption != Encryption::kHigh) return at;
  }
  return file.end();
}

TEST_P(StoredDataCopy, KeepsEveryBlockAndReadsBackAsTheSource) {
  const std::size_t payload = MaxBlockPayload(GetParam().format);
  // One block; several; more than an XBLOCK holds (an XXBLOCK above), in runs
  // longer than one read and across the new file's allocation regions.
  for (const std::size_t count : {std::size_t{1}, std::size_t{5}, std::size_t{1100}}) {
    SCOPED_TRACE(count);
    const auto blocks = UnevenBlocks(count, payload);
    const Bid source_bid = WriteSource(blocks);
    auto target = TargetWithOtherData();
    const auto source = Database::Open(Path("source.pst"));
    const StoredCopy copy = target->WriteStoredData(source->ReadData(source_bid));
    ASSERT_FALSE(copy.source_error.has_value()) << copy.source_error->what();
    target->PutNode({kNode, copy.bid, 0, 0x122});
    target->Commit();
    target.reset();

    const auto reopened = Database::Open(Path("target.pst"));
    const DataTree tree = reopened->ReadData(reopened->GetNode(kNode).data_bid);
    ASSERT_EQ(tree.block_count(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(tree.ReadBlock(i), blocks[i]) << i;
    EXPECT_EQ(reopened->Check(true), std::vector<std::string>{});
  }
}

TEST_P(StoredDataCopy, DamagedSourceBlockLeavesTheTargetAsItWas) {
  const auto blocks = UnevenBlocks(4, MaxBlockPayload(GetParam().format));
  const Bid source_bid = WriteSource(blocks);
  // Change one byte of the third block's data on disk: its CRC no longer holds.
  auto file = testing::ReadFileBytes(Path("source.pst"));
  const auto at = FindStored(file, blocks[2], GetParam().encryption);
  ASSERT_NE(at, file.end());
  *at ^= std::byte{0x5A};
  testing::WriteFileBytes(Path("source.pst"), file);

  auto target = TargetWithOtherData();
  const auto source = Database::Open(Path("source.pst"));
  const StoredCopy copy = target->WriteStoredData(source->ReadData(source_bid));
  ASSERT_TRUE(copy.source_error.has_value());
  EXPECT_EQ(copy.source_error->kind(), ErrorKind::kCorrupt);
  EXPECT_EQ(copy.bid, 0u);
  // The blocks copied before the damaged one were given back: nothing is left
  // referenced, and nothing allocated is unused.
  target->Commit();
  EXPECT_EQ(target->Check(true), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(SameFormatAndEncryption, StoredDataCopy,
                         ::testing::ValuesIn(TakingKinds()),
                         [](const auto& info) { return std::string(info.param.name); });

// Into a file of another encryption the blocks are coded again: cut as they
// were, they read back as the source's data, ids coding alike where the new
// file's encryption needs them, and every CRC holds.
TEST(StoredData, IntoAnotherEncryptionReadsBackAsTheSource) {
  const Encryption kEncryptions[] = {Encryption::kNone, Encryption::kCompressible,
                                     Encryption::kHigh};
  const auto blocks = UnevenBlocks(40, MaxBlockPayload(Format::kUnicode));
  for (const Encryption from : kEncryptions) {
    for (const Encryption to : kEncryptions) {
      SCOPED_TRACE(::testing::Message()
                   << static_cast<int>(from) << " to " << static_cast<int>(to));
      testing_support::TempDir dir;
      Bid source_bid = 0;
      {
        auto source = Database::Create(dir.path() / "source.pst", Format::kUnicode, from);
        source_bid = source->WriteBlocks(blocks);
        source->PutNode({kNode, source_bid, 0, 0x122});
        source->Commit();
      }
      const auto source = Database::Open(dir.path() / "source.pst");
      {
        auto target = Database::Create(dir.path() / "target.pst", Format::kUnicode, to);
        ASSERT_TRUE(target->TakesStoredData(*source));
        target->PutNode({0x200024, target->WriteStream(testing::Pattern(5000, 3)), 0, 0x122});
        const StoredCopy copy = target->WriteStoredData(source->ReadData(source_bid));
        ASSERT_FALSE(copy.source_error.has_value()) << copy.source_error->what();
        target->PutNode({kNode, copy.bid, 0, 0x122});
        target->Commit();
      }
      const auto copied = Database::Open(dir.path() / "target.pst");
      const DataTree tree = copied->ReadData(copied->GetNode(kNode).data_bid);
      ASSERT_EQ(tree.block_count(), blocks.size());
      for (std::size_t i = 0; i < blocks.size(); ++i) ASSERT_EQ(tree.ReadBlock(i), blocks[i]) << i;
      EXPECT_EQ(copied->Check(true), std::vector<std::string>{});
    }
  }
}

// Blocks prefetched for the target's encryption are written from where they
// were read, once: a copy given them does not read the source again; a copy
// without them, or given them coded for another file, does.
TEST(StoredData, PrefetchedBlocksAreWrittenFromWhereTheyWereRead) {
  struct Row {
    const char* name;
    bool damaged_before_prefetch;  // else damaged on disk after it
    Encryption prefetched_for;
    bool handed_over;
    bool copied;  // else the damage comes back as the source's failure
  };
  constexpr Encryption kTarget = Encryption::kCompressible;
  constexpr Row kRows[] = {
      {"handed over: the later damage is never read", false, kTarget, true, true},
      {"not handed over: read again", false, kTarget, false, false},
      {"coded for another file: read again", false, Encryption::kNone, true, false},
      {"damaged when prefetched: that failure comes back", true, kTarget, true, false},
  };
  const auto blocks = UnevenBlocks(6, MaxBlockPayload(Format::kUnicode));
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    const auto source_path = dir.path() / "source.pst";
    Bid source_bid = 0;
    {
      auto source = Database::Create(source_path, Format::kUnicode, Encryption::kCompressible);
      source_bid = source->WriteBlocks(blocks);
      source->PutNode({kNode, source_bid, 0, 0x122});
      source->Commit();
    }
    auto damage = [&] {
      auto file = testing::ReadFileBytes(source_path);
      const auto at = FindStored(file, blocks[3], Encryption::kCompressible);
      ASSERT_NE(at, file.end());
      *at ^= std::byte{0x5A};
      testing::WriteFileBytes(source_path, file);
    };
    if (row.damaged_before_prefetch) damage();
    const auto source = Database::Open(source_path);
    const DataTree tree = source->ReadData(source_bid);
    BlockMemory memory;
    PrefetchedBlocks prefetched = tree.PrefetchBlocks(memory, row.prefetched_for);
    if (!row.damaged_before_prefetch) damage();

    auto target = Database::Create(dir.path() / "target.pst", Format::kUnicode, kTarget);
    const StoredCopy copy = row.handed_over ? target->WriteStoredData(tree, std::move(prefetched))
                                            : target->WriteStoredData(tree);
    EXPECT_EQ(copy.source_error.has_value(), !row.copied);
    if (copy.source_error) {
      EXPECT_EQ(copy.source_error->kind(), ErrorKind::kCorrupt);
    }
    if (copy.bid) target->PutNode({kNode, copy.bid, 0, 0x122});
    target->Commit();
    EXPECT_EQ(target->Check(true), std::vector<std::string>{});
    if (!row.copied) continue;
    const DataTree copied = target->ReadData(target->GetNode(kNode).data_bid);
    ASSERT_EQ(copied.block_count(), blocks.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(copied.ReadBlock(i), blocks[i]) << i;
  }
}

TEST(StoredData, TakenOnlyFromAnotherFileOfTheSameFormat) {
  struct Row {
    const char* name;
    Format source_format;
    Encryption source_encryption;
    Format target_format;
    Encryption target_encryption;
    bool taken;
  };
  constexpr Row kRows[] = {
      {"same, none", Format::kUnicode, Encryption::kNone, Format::kUnicode, Encryption::kNone,
       true},
      {"same, compressible", Format::kAnsi, Encryption::kCompressible, Format::kAnsi,
       Encryption::kCompressible, true},
      {"high, Unicode: an id coding alike", Format::kUnicode, Encryption::kHigh, Format::kUnicode,
       Encryption::kHigh, true},
      {"high, ANSI: no room for such ids", Format::kAnsi, Encryption::kHigh, Format::kAnsi,
       Encryption::kHigh, false},
      {"into high, ANSI", Format::kAnsi, Encryption::kNone, Format::kAnsi, Encryption::kHigh,
       false},
      {"other encryption, coded again", Format::kUnicode, Encryption::kNone, Format::kUnicode,
       Encryption::kCompressible, true},
      {"out of high, ANSI", Format::kAnsi, Encryption::kHigh, Format::kAnsi, Encryption::kNone,
       true},
      {"other format", Format::kAnsi, Encryption::kNone, Format::kUnicode, Encryption::kNone,
       false},
  };
  testing_support::TempDir dir;
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    const auto source =
        Database::Create(dir.path() / "source.pst", row.source_format, row.source_encryption);
    const auto target =
        Database::Create(dir.path() / "target.pst", row.target_format, row.target_encryption);
    EXPECT_EQ(target->TakesStoredData(*source), row.taken);
    EXPECT_FALSE(target->TakesStoredData(*target));  // its own blocks are shared, not copied
  }
}

}  // namespace
}  // namespace pst::ndb
