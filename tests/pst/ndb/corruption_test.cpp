// Damaged files: each kind of damage ends in a pst::Error of the right kind
// with no crash, hang or outsized allocation, after the leveldb LogTest
// pattern: copy a good file, break one thing, read it all.

#include <gtest/gtest.h>

#include <functional>

#include "ndb_test_files.h"
#include "pst/byte_writer.h"
#include "pst/ndb/block_trailer.h"
#include "pst/ndb/btree_page.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/header.h"
#include "pst/ndb/ndb.h"
#include "pst/ndb/xblock.h"
#include "support/test_paths.h"

namespace pst::ndb {
namespace {

using Bytes = std::vector<std::byte>;

// A file the engine wrote, so its shape is known: a node B-tree of several
// levels, one multi-block stream (node 0x24), subnodes on node 0x44.
class DamagedFile {
 public:
  // Builds a file with 600 normal-message nodes under parent 0x122. Each gets a 200-byte pattern
  // stream, except kStreamNid, whose three maximum payloads force a multi-block stream. Only
  // kSubnodeNid has the attachment subnode attached.
  explicit DamagedFile(Format format) : path_(dir_.path() / "damaged.pst") {
    auto db = Database::Create(path_, format, Encryption::kCompressible);
    for (int i = 0; i < 600; ++i) {
      const Nid nid = db->AllocateNid(NidType::kNormalMessage);
      const auto size = nid == kStreamNid ? 3 * MaxBlockPayload(format) : 200;
      SubnodeEntry sub{MakeNid(NidType::kAttachment, 1), db->WriteStream(testing::Pattern(50, nid)),
                       0};
      db->PutNode({nid, db->WriteStream(testing::Pattern(size, nid)),
                   nid == kSubnodeNid ? db->WriteSubnodes({&sub, 1}) : 0, 0x122});
    }
    // The header is parsed from the committed bytes so that damage functions can find the B-tree
    // roots and rewrite fields in it.
    db->Commit();
    bytes_ = testing::ReadFileBytes(path_);
    header_ = ParseHeader(bytes_);
  }

  // Both nids must be among the 600 that AllocateNid hands out, or the lookups below fail.
  static constexpr Nid kStreamNid = MakeNid(NidType::kNormalMessage, 0x10001);
  static constexpr Nid kSubnodeNid = MakeNid(NidType::kNormalMessage, 0x10002);

  // Damage edits bytes_ and header_ in memory. Changes to header_ reach bytes_ only through
  // WriteHeader, and nothing reaches disk until ReadAllThenWrite.
  Bytes& bytes() { return bytes_; }
  Header& header() { return header_; }
  const Layout& layout() const { return LayoutOf(header_.format); }

  void WriteHeader() {
    // Re-encodes the whole header from header_ and copies it over the first bytes of the file.
    const Bytes encoded = SerializeHeader(header_);
    std::copy(encoded.begin(), encoded.end(), bytes_.begin());
  }
  std::span<std::byte> Page(std::uint64_t ib) { return std::span(bytes_).subspan(ib, kPageSize); }
  BTreePage ReadPage(PageType type, const BlockRef& ref) {
    return ParseBTreePage(layout(), Page(ref.ib), type, ref);
  }
  void WritePage(PageType type, const BTreePage& page, const BlockRef& ref) {
    // The whole page is re-encoded for its bid and offset, so the edited entries look like the
    // page's real contents.
    const auto encoded = SerializeBTreePage(layout(), page, type, ref.bid, ref.ib);
    std::copy(encoded.begin(), encoded.end(), Page(ref.ib).begin());
  }
  // The BBT leaf entry of `bid` and where its page is.
  std::pair<BlockRef, std::size_t> FindBlockEntry(Bid bid) {
    // Descends from the BBT root one level at a time until it reaches a leaf. A bid missing from
    // the leaf records a test failure and yields entry 0, so the damage can still run.
    BlockRef ref = header_.root.bbt;
    for (;;) {
      const BTreePage page = ReadPage(PageType::kBlockBTree, ref);
      if (page.level == 0) {
        for (std::size_t i = 0; i < page.blocks.size(); ++i) {
          if (page.blocks[i].bid == bid) return {ref, i};
        }
        ADD_FAILURE() << "block not found";
        return {ref, 0};
      }
      std::size_t i = 0;
      while (i + 1 < page.children.size() && page.children[i + 1].key <= bid) ++i;
      ref = page.children[i].ref;
    }
  }
  // Looks the node up in the file on disk, which still holds the undamaged bytes until
  // ReadAllThenWrite saves bytes_. This lets damage functions find blocks before breaking them.
  NodeEntry Node(Nid nid) { return *Database::Open(path_)->FindNode(nid); }

  // Saves the damaged bytes, opens and reads everything in the file, then
  // writes into it: a node added, the multi-block one deleted, committed.
  void ReadAllThenWrite() {
    // Reading every node's data and subnodes reaches any damaged block. The write that follows
    // reaches damage that only adding, deleting or committing would touch.
    testing::WriteFileBytes(path_, bytes_);
    const auto db = Database::Open(path_);
    db->ForEachNode([&](const NodeEntry& node) {
      db->ReadData(node.data_bid).ReadAll();
      for (const SubnodeEntry& sub : db->ReadSubnodes(node.subnode_bid)) {
        db->ReadData(sub.data_bid).ReadAll();
      }
    });
    const Nid added = db->AllocateNid(NidType::kNormalMessage);
    db->PutNode({added, db->WriteStream(testing::Pattern(100, added)), 0, 0x122});
    db->DeleteNode(kStreamNid);
    db->Commit();
  }

  // Moves the first data block of the multi-block node across the boundary
  // between the file's last region and a new one past it.
  void MoveBlockAcrossARegion(bool maps_valid) {
    // boundary is the start of the region that holds file_eof. For example, a file_eof 2.5 regions
    // past kFirstAMapOffset gives 2 regions and a boundary 2 regions in; the file then grows to
    // end one whole region later.
    const std::uint64_t regions = (header_.root.file_eof - kFirstAMapOffset) / kRegionSize;
    const std::uint64_t boundary = kFirstAMapOffset + regions * kRegionSize;
    bytes_.resize(boundary + kRegionSize);
    header_.root.file_eof = boundary + kRegionSize;
    // Marks the maps as not valid, which is the case where they get rebuilt.
    if (!maps_valid) header_.root.amap_valid = 0;
    const Bid xblock = Node(kStreamNid).data_bid;
    const auto [xref, xindex] = FindBlockEntry(xblock);
    const BlockEntry x = ReadPage(PageType::kBlockBTree, xref).blocks[xindex];
    // The XBLOCK's first child is the stream's first data block.
    const Bid first =
        ParseXBlock(layout(), std::span(bytes_).subspan(x.ib, x.size), xblock).children[0];
    const auto [ref, index] = FindBlockEntry(first);
    BTreePage page = ReadPage(PageType::kBlockBTree, ref);
    BlockEntry& entry = page.blocks[index];
    const Bytes data(bytes_.begin() + static_cast<std::ptrdiff_t>(entry.ib),
                     bytes_.begin() + static_cast<std::ptrdiff_t>(entry.ib + entry.size));
    // Starting one alignment unit before the boundary, a block longer than that unit runs into the
    // next region. The old copy stays where it was; only the BBT entry points at the new place.
    entry.ib = boundary - kBlockAlignment;
    // The block is sealed for its new bid and offset, so its own checks pass and crossing the
    // region is the only fault.
    const Bytes sealed = SealBlock(layout(), data, entry.bid, entry.ib);
    std::copy(sealed.begin(), sealed.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(entry.ib));
    WritePage(PageType::kBlockBTree, page, ref);
    // Saves the grown file_eof and, if it was cleared, amap_valid.
    WriteHeader();
  }

 private:
  // dir_ must stay declared before path_, because members are built in declaration order and path_
  // is built from dir_.path().
  testing_support::TempDir dir_;
  std::filesystem::path path_;
  Bytes bytes_;
  Header header_;
};

struct Damage {
  const char* name;
  // The ErrorKind that reading or writing must end in.
  ErrorKind expected;
  std::function<void(DamagedFile&)> apply;
};

// XOR with a nonzero constant always changes the byte.
void FlipByte(DamagedFile& file, std::uint64_t offset) { file.bytes()[offset] ^= std::byte{0x5A}; }

// Changes one header byte and recomputes the header CRCs by hand, so only
// the changed field is wrong ([MS-PST] 2.2.2.6: 471 and 516 bytes from 8).
void PatchHeaderByte(DamagedFile& file, std::size_t offset, std::uint8_t value) {
  Bytes& bytes = file.bytes();
  bytes[offset] = std::byte{value};
  ByteWriter writer(bytes);
  // Writes the header CRC at offset 4, taken over 471 bytes from offset 8. Only Unicode headers
  // also get a second CRC written at 524, taken over 516 bytes.
  writer.U32(4, ComputeCrc(std::span(bytes).subspan(8, 471)));
  if (file.header().format == Format::kUnicode) {
    writer.U32(524, ComputeCrc(std::span(bytes).subspan(8, 516)));
  }
}

const Damage kDamages[] = {
    {"NotAPst", ErrorKind::kCorrupt,
     [](DamagedFile& f) { f.bytes().assign(4096, std::byte{'x'}); }},
    {"EmptyFile", ErrorKind::kCorrupt, [](DamagedFile& f) { f.bytes().clear(); }},
    {"TruncatedHeader", ErrorKind::kCorrupt, [](DamagedFile& f) { f.bytes().resize(100); }},
    {"TruncatedFile", ErrorKind::kCorrupt,
     [](DamagedFile& f) { f.bytes().resize(f.bytes().size() / 2); }},
    {"HeaderByteFlipped", ErrorKind::kCorrupt, [](DamagedFile& f) { FlipByte(f, 50); }},
    {"UnknownVersion", ErrorKind::kUnsupported, [](DamagedFile& f) { PatchHeaderByte(f, 10, 99); }},
    {"UnknownEncryption", ErrorKind::kUnsupported,
     [](DamagedFile& f) {
       // The encryption byte sits at 513 in Unicode headers and at 461 in ANSI ones.
       PatchHeaderByte(f, f.header().format == Format::kUnicode ? 513 : 461, 7);
     }},
    {"NodeBTreePageByteFlipped", ErrorKind::kCorrupt,
     [](DamagedFile& f) { FlipByte(f, f.header().root.nbt.ib + 3); }},
    {"NodeBTreeLoops", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const BlockRef root = f.header().root.nbt;
       BTreePage page = f.ReadPage(PageType::kNodeBTree, root);
       // The root must be an inner page for the loop to be made; a tree that is a single leaf
       // aborts this damage.
       ASSERT_GT(page.level, 0);
       page.children.back().ref = root;  // a child that is the root again
       f.WritePage(PageType::kNodeBTree, page, root);
     }},
    {"NodeBTreeSharesAPage", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       // Every child the same page: no loop, but deep enough trees of such
       // pages would take forever to walk.
       const BlockRef root = f.header().root.nbt;
       BTreePage page = f.ReadPage(PageType::kNodeBTree, root);
       ASSERT_GT(page.children.size(), 1u);
       // Every child now points at the first child's page.
       for (BTreeChild& child : page.children) child.ref = page.children.front().ref;
       f.WritePage(PageType::kNodeBTree, page, root);
     }},
    {"NodeBTreePointsOutsideTheFile", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       // Puts the root page's offset past the end of the file.
       f.header().root.nbt.ib = f.bytes().size() + 0x10000;
       f.WriteHeader();
     }},
    {"BlockBTreePointsOutsideTheFile", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const BlockRef root = f.header().root.bbt;
       BTreePage page = f.ReadPage(PageType::kBlockBTree, root);
       // The root may be a leaf or an inner page; either way, its last reference is pushed past
       // the end of the file.
       if (page.level == 0) {
         page.blocks.back().ib = f.bytes().size() + 0x4000;
       } else {
         page.children.back().ref.ib = f.bytes().size() + 0x4000;
       }
       f.WritePage(PageType::kBlockBTree, page, root);
     }},
    {"BlockSizeLargerThanABlock", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const auto [ref, index] = f.FindBlockEntry(f.Node(DamagedFile::kStreamNid).data_bid);
       BTreePage page = f.ReadPage(PageType::kBlockBTree, ref);
       // Sets the XBLOCK entry's size far beyond any block.
       page.blocks[index].size = 0xFFFF;
       f.WritePage(PageType::kBlockBTree, page, ref);
     }},
    {"DataBlockByteFlipped", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       // Another node's block gets one byte flipped, 10 bytes in.
       const auto [ref, index] =
           f.FindBlockEntry(f.Node(MakeNid(NidType::kNormalMessage, 0x10005)).data_bid);
       FlipByte(f, f.ReadPage(PageType::kBlockBTree, ref).blocks[index].ib + 10);
     }},
    // The stream's blocks lie back to back and are read in one go.
    {"StreamMiddleBlockByteFlipped", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const auto [xref, xindex] = f.FindBlockEntry(f.Node(DamagedFile::kStreamNid).data_bid);
       const BlockEntry x = f.ReadPage(PageType::kBlockBTree, xref).blocks[xindex];
       // children[1] is the middle of the stream's data blocks.
       const Bid middle =
           ParseXBlock(f.layout(), std::span(f.bytes()).subspan(x.ib, x.size), x.bid).children[1];
       const auto [ref, index] = f.FindBlockEntry(middle);
       FlipByte(f, f.ReadPage(PageType::kBlockBTree, ref).blocks[index].ib + 100);
     }},
    {"XBlockTotalTooLarge", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const auto [ref, index] = f.FindBlockEntry(f.Node(DamagedFile::kStreamNid).data_bid);
       const BlockEntry entry = f.ReadPage(PageType::kBlockBTree, ref).blocks[index];
       XBlock xblock =
           ParseXBlock(f.layout(), std::span(f.bytes()).subspan(entry.ib, entry.size), entry.bid);
       // Sets total_size far above what the children hold. Re-sealing keeps the block's own checks
       // valid, so only the total is wrong.
       xblock.total_size = 0xFFFFFFF0;
       const Bytes sealed =
           SealBlock(f.layout(), SerializeXBlock(f.layout(), xblock), entry.bid, entry.ib);
       std::copy(sealed.begin(), sealed.end(),
                 f.bytes().begin() + static_cast<std::ptrdiff_t>(entry.ib));
     }},
    {"SharedBlocksClaimMoreThanTheFile", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       // The stream's XBLOCK, moved to the end of the file, lists its first
       // data block a thousand times.
       const auto [ref, index] = f.FindBlockEntry(f.Node(DamagedFile::kStreamNid).data_bid);
       BTreePage page = f.ReadPage(PageType::kBlockBTree, ref);
       BlockEntry& entry = page.blocks[index];
       XBlock xblock =
           ParseXBlock(f.layout(), std::span(f.bytes()).subspan(entry.ib, entry.size), entry.bid);
       // A thousand copies of the first child claim a thousand full blocks, more than the file
       // holds.
       xblock.children.assign(1000, xblock.children.front());
       xblock.total_size = 1000 * static_cast<std::uint32_t>(MaxBlockPayload(f.header().format));
       const Bytes data = SerializeXBlock(f.layout(), xblock);
       // The larger XBLOCK is appended at the end of the file, and the BBT entry is pointed there
       // with its new size.
       entry.ib = f.bytes().size();
       entry.size = static_cast<std::uint16_t>(data.size());
       const Bytes sealed = SealBlock(f.layout(), data, entry.bid, entry.ib);
       f.bytes().insert(f.bytes().end(), sealed.begin(), sealed.end());
       f.WritePage(PageType::kBlockBTree, page, ref);
     }},
    // Found by the fuzzer: rebuilding maps overran an AMap for such a block.
    {"BlockAcrossARegionWithMapsToRebuild", ErrorKind::kCorrupt,
     [](DamagedFile& f) { f.MoveBlockAcrossARegion(false); }},
    {"BlockAcrossARegionFreed", ErrorKind::kCorrupt,
     [](DamagedFile& f) { f.MoveBlockAcrossARegion(true); }},
    {"SubnodeBlockMissing", ErrorKind::kCorrupt,
     [](DamagedFile& f) {
       const auto [ref, index] = f.FindBlockEntry(f.Node(DamagedFile::kSubnodeNid).subnode_bid);
       BTreePage page = f.ReadPage(PageType::kBlockBTree, ref);
       // Shifting the bid makes the subnode lookup miss.
       page.blocks[index].bid += 0x100000;  // out of order too, but first: not found
       f.WritePage(PageType::kBlockBTree, page, ref);
     }},
};

struct Case {
  Format format;
  const Damage* damage;
};

class DamagedFileTest : public ::testing::TestWithParam<Case> {};

TEST_P(DamagedFileTest, FailsWithATypedError) {
  DamagedFile file(GetParam().format);
  GetParam().damage->apply(file);
  // An Error passes only if its kind matches. Other exceptions escape and fail the test, and a run
  // with no error fails explicitly.
  try {
    file.ReadAllThenWrite();
    FAIL() << "the damage went unnoticed";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), GetParam().damage->expected) << error.what();
    // The message must carry some detail: more than 10 characters.
    EXPECT_GT(std::string(error.what()).size(), 10u);
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> cases;
  for (Format format : {Format::kUnicode, Format::kAnsi}) {
    // Every damage runs against both formats.
    for (const Damage& damage : kDamages) cases.push_back({format, &damage});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Ndb, DamagedFileTest, ::testing::ValuesIn(AllCases()),
                         [](const auto& info) {
                           // Test names join the format and the damage name, for example
                           // UnicodeNotAPst.
                           return std::string(info.param.format == Format::kUnicode ? "Unicode"
                                                                                    : "Ansi") +
                                  info.param.damage->name;
                         });

}  // namespace
}  // namespace pst::ndb
