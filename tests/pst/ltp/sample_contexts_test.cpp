// The property and table contexts of the real sample files (samples/README.md).

#include <gtest/gtest.h>

#include "database_node.h"
#include "support/row_name.h"
#include "support/test_paths.h"

namespace pst::ltp {
namespace {

// Each file name is one parameter of SampleContexts and is opened by name through SamplePath. The
// list holds files of both string formats, as their names show.
constexpr const char* kSamples[] = {
    "pstsdk_test_ansi.pst",
    "pstsdk_test_unicode.pst",
    "pstsdk_sample1.pst",
    "pstsdk_sample2.pst",
    "outlookpstrs_Empty.pst",
    "pst2john_2003_no-encryption_quickquick.pst",
    "pst2john_2003_high-encryption_quickquick.pst",
    "pst2john_2003_compressable-encryption_quickquick.pst",
    "pst2john_97_outlook_pass12345.pst",
    "pst2john_Outlook_enc.pst",
    "asposepy_Outlook.pst",
    "asposenet_PersonalStorageFile1_72contacts.pst",
    "pstreader_hughbe_Outlook.pst",
    "pstreader_Personal_Folders_ansi.pst",
    "rubymsg_200recipients.pst",
    "rubymsg_attachAndInline.pst",
    "rubymsg_msgInMsg.pst",
    "javalibpst_dist-list.pst",
    "gopst_32-bit.pst",
};

// Each test expects these node ids to exist in every listed file.
constexpr ndb::Nid kMessageStore = 0x21;
constexpr ndb::Nid kRootHierarchyTable = 0x12D;
constexpr std::uint16_t kDisplayName = 0x3001;

// True only for the nid types these tests open as heaps. Nodes of any other type are skipped
// before a block is read.
bool IsHeapNodeType(ndb::NidType type) {
  using T = ndb::NidType;
  for (T heap : {T::kNormalFolder, T::kSearchFolder, T::kNormalMessage, T::kAssocMessage, T::kAttachment,
                 T::kHierarchyTable, T::kContentsTable, T::kAssocContentsTable, T::kSearchContentsTable,
                 T::kAttachmentTable, T::kRecipientTable})
    if (type == heap) return true;
  return false;
}

// Whether a node's data is a heap-on-node (by its signature byte).
bool HoldsHeap(const NodeSource& node) {
  if (node.BlockCount() == 0) return false;
  std::vector<std::byte> first = node.ReadBlock(0);
  // The third byte must be the signature. More than three bytes are required so that ClientOf can
  // read byte 3 afterwards.
  return first.size() > 3 && first[2] == std::byte{0xEC};
}

// Calls visit on every heap node of the file and on the heap subnodes of messages.
void ForEachHeap(const ndb::Database& database, const std::function<void(const NodeSource&)>& visit) {
  database.ForEachNode([&](const ndb::NodeEntry& entry) {
    ndb::NidType type = ndb::TypeOf(entry.nid);
    // Internal nodes pass the type filter as well, and only the signature check decides for them.
    if (!IsHeapNodeType(type) && type != ndb::NidType::kInternal) return;
    std::unique_ptr<NodeSource> node = OpenDatabaseNode(database, entry.nid);
    if (!HoldsHeap(*node)) return;
    visit(*node);
    // Subnode entries are read by the parent's subnode bid, and only heap-type ones are opened,
    // through the parent node.
    for (const ndb::SubnodeEntry& sub : database.ReadSubnodes(entry.subnode_bid))
      if (IsHeapNodeType(ndb::TypeOf(sub.nid))) {
        std::unique_ptr<NodeSource> subnode = node->OpenSubnode(sub.nid);
        if (HoldsHeap(*subnode)) visit(*subnode);
      }
  });
}

// Reads byte 3 of the first block. Every node passed here came through HoldsHeap, which ensures
// that byte exists.
std::uint8_t ClientOf(const NodeSource& node) { return std::to_integer<std::uint8_t>(node.ReadBlock(0)[3]); }

class SampleContexts : public testing::TestWithParam<const char*> {
 protected:
  // Each parameter opens its file afresh, so no test depends on reads made by another.
  void SetUp() override { database_ = ndb::Database::Open(testing_support::SamplePath(GetParam())); }
  std::unique_ptr<ndb::Database> database_;
};

TEST_P(SampleContexts, MessageStoreHasADisplayName) {
  std::unique_ptr<NodeSource> node = OpenDatabaseNode(*database_, kMessageStore);
  std::optional<PropertyValue> name = PropertyContext(*node).Get(kDisplayName);
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->AsString().empty());
}

// Outlook leaves rows of removed search folders with only a row id, so not
// every row has a name.
TEST_P(SampleContexts, RootHierarchyTableHasNamedRows) {
  std::unique_ptr<NodeSource> node = OpenDatabaseNode(*database_, kRootHierarchyTable);
  TableContext table(*node);
  std::size_t named = 0;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    std::optional<PropertyValue> name = table.Cell(row, MakeTag(kDisplayName, PropType::kString));
    // A row may hold the name under either string type, so both tags are tried before the row
    // counts as unnamed.
    if (!name) name = table.Cell(row, MakeTag(kDisplayName, PropType::kString8));
    if (name && !name->AsString().empty()) ++named;
    // FindRow must map each row's own id back to that row's index.
    EXPECT_EQ(table.FindRow(table.RowId(row)), row);
  }
  EXPECT_GT(named, 0u);
}

TEST_P(SampleContexts, EveryHeapPassesTheCheck) {
  std::size_t checked = 0;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    EXPECT_EQ(CheckNode(node), std::vector<std::string>{}) << "node " << std::hex << node.nid();
    ++checked;
  });
  // Requiring more than 10 heaps keeps a walk that visits nothing from passing.
  EXPECT_GT(checked, 10u);
}

// Attachment data read as a stream, piece by piece, equals the value read whole.
TEST_P(SampleContexts, AttachmentDataStreams) {
  constexpr std::uint16_t kAttachDataBinary = 0x3701;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    if (ndb::TypeOf(node.nid()) != ndb::NidType::kAttachment) return;
    PropertyContext pc(node);
    std::optional<PropertyValue> whole = pc.Get(kAttachDataBinary);
    // Nodes without the value, or with it in another type, are skipped without failing.
    if (!whole || whole->type() != PropType::kBinary) return;
    SCOPED_TRACE(node.nid());
    // ValueSize must match the whole value before the streamed bytes are compared.
    EXPECT_EQ(pc.ValueSize(kAttachDataBinary), whole->bytes().size());
    std::unique_ptr<ValueStream> stream = pc.OpenValue(kAttachDataBinary);
    std::vector<std::byte> read;
    std::vector<std::byte> piece(1000);
    while (std::size_t got = stream->Read(piece)) read.insert(read.end(), piece.begin(), piece.begin() + got);
    // The four-iterator form of std::equal also fails when the lengths differ.
    EXPECT_TRUE(std::equal(read.begin(), read.end(), whole->bytes().begin(), whole->bytes().end()));
  });
}

// Decoding a real context and building it again keeps every value.
TEST_P(SampleContexts, ContextsSurviveARebuild) {
  // The rebuild uses the file's own format, so string forms and sizes match the original's.
  FileFormat format = database_->format() == Format::kUnicode ? FileFormat::kUnicode : FileFormat::kAnsi;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    SCOPED_TRACE(node.nid());
    // Per heap_walk.h, client 0xBC is a property context and 0x7C a table context; heaps of any
    // other client are left alone.
    if (ClientOf(node) == 0xBC) {
      PropertyContext original(node);
      PropertyContextBuilder builder(format);
      for (PropertyValue& value : original.ReadAll()) builder.Set(std::move(value));
      MemoryNode rebuilt(builder.Build(), format);
      // Only decoded values are compared, so a rebuilt heap with a different layout still passes.
      EXPECT_EQ(PropertyContext(rebuilt).ReadAll(), original.ReadAll());
    } else if (ClientOf(node) == 0x7C) {
      TableContext original(node);
      // Load builds a TableContextBuilder from the decoded table for the given format, and the
      // result is decoded again for the comparison.
      MemoryNode rebuilt(TableContextBuilder::Load(original, format).Build(), format);
      TableContext copy(rebuilt);
      EXPECT_EQ(copy.columns(), original.columns());
      ASSERT_EQ(copy.RowCount(), original.RowCount());
      for (std::size_t row = 0; row < copy.RowCount(); ++row) EXPECT_EQ(copy.Row(row), original.Row(row));
    }
  });
}

// Outlook's own empty store: every table built again from its rows comes out
// byte for byte as Outlook wrote it (same heap layout, fill levels, order).
TEST(OutlookLayout, TablesRebuildByteForByte) {
  std::unique_ptr<ndb::Database> database =
      ndb::Database::Open(testing_support::SamplePath("outlookpstrs_Empty.pst"));
  std::size_t tables = 0;
  ForEachHeap(*database, [&](const NodeSource& node) {
    if (ClientOf(node) != 0x7C) return;
    SCOPED_TRACE(node.nid());
    // Each table is rebuilt as Unicode and must match the stored node in block count and in every
    // block's bytes.
    NodeContent rebuilt = TableContextBuilder::Load(TableContext(node), FileFormat::kUnicode).Build();
    ASSERT_EQ(rebuilt.blocks.size(), node.BlockCount());
    for (std::size_t block = 0; block < node.BlockCount(); ++block)
      EXPECT_EQ(rebuilt.blocks[block], node.ReadBlock(block));
    ++tables;
  });
  // Requiring more than 10 tables keeps an empty walk from passing.
  EXPECT_GT(tables, 10u);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleContexts, testing::ValuesIn(kSamples),
                         [](const auto& info) { return testing_support::RowName(info.param); });

}  // namespace
}  // namespace pst::ltp
