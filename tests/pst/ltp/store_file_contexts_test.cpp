// The property and table contexts of a whole file: every heap passes its
// check, values stream as they read whole, and contexts survive a rebuild.

#include "store_file_contexts_test.h"

#include "database_node.h"
#include "heap_walk.h"

namespace pst::ltp {
namespace {

constexpr ndb::Nid kMessageStore = 0x21;
constexpr ndb::Nid kRootHierarchyTable = 0x12D;
constexpr std::uint16_t kDisplayName = 0x3001;

}  // namespace

void StoreFileContexts::SetUp() { database_ = ndb::Database::Open(GetParam().Path()); }

TEST_P(StoreFileContexts, MessageStoreHasADisplayName) {
  std::unique_ptr<NodeSource> node = OpenDatabaseNode(*database_, kMessageStore);
  std::optional<PropertyValue> name = PropertyContext(*node).Get(kDisplayName);
  ASSERT_TRUE(name);
  EXPECT_FALSE(name->AsString().empty());
}

// Outlook leaves rows of removed search folders with only a row id, so not
// every row has a name.
TEST_P(StoreFileContexts, RootHierarchyTableHasNamedRows) {
  std::unique_ptr<NodeSource> node = OpenDatabaseNode(*database_, kRootHierarchyTable);
  TableContext table(*node);
  std::size_t named = 0;
  for (std::size_t row = 0; row < table.RowCount(); ++row) {
    std::optional<PropertyValue> name = table.Cell(row, MakeTag(kDisplayName, PropType::kString));
    if (!name) name = table.Cell(row, MakeTag(kDisplayName, PropType::kString8));
    if (name && !name->AsString().empty()) ++named;
    EXPECT_EQ(table.FindRow(table.RowId(row)), row);
  }
  EXPECT_GT(named, 0u);
}

TEST_P(StoreFileContexts, EveryHeapPassesTheCheck) {
  std::size_t checked = 0;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    EXPECT_EQ(CheckNode(node), std::vector<std::string>{}) << "node " << std::hex << node.nid();
    ++checked;
  });
  EXPECT_GT(checked, 10u);
}

// Attachment data read as a stream, piece by piece, equals the value read whole.
TEST_P(StoreFileContexts, AttachmentDataStreams) {
  constexpr std::uint16_t kAttachDataBinary = 0x3701;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    if (ndb::TypeOf(node.nid()) != ndb::NidType::kAttachment) return;
    PropertyContext pc(node);
    std::optional<PropertyValue> whole = pc.Get(kAttachDataBinary);
    if (!whole || whole->type() != PropType::kBinary) return;
    SCOPED_TRACE(node.nid());
    EXPECT_EQ(pc.ValueSize(kAttachDataBinary), whole->bytes().size());
    std::unique_ptr<ValueStream> stream = pc.OpenValue(kAttachDataBinary);
    std::vector<std::byte> read;
    std::vector<std::byte> piece(1000);
    while (std::size_t got = stream->Read(piece))
      read.insert(read.end(), piece.begin(), piece.begin() + got);
    EXPECT_TRUE(std::equal(read.begin(), read.end(), whole->bytes().begin(), whole->bytes().end()));
  });
}

// Decoding a real context and building it again keeps every value.
TEST_P(StoreFileContexts, ContextsSurviveARebuild) {
  FileFormat format =
      database_->format() == Format::kUnicode ? FileFormat::kUnicode : FileFormat::kAnsi;
  ForEachHeap(*database_, [&](const NodeSource& node) {
    SCOPED_TRACE(node.nid());
    if (ClientOf(node) == 0xBC) {
      PropertyContext original(node);
      PropertyContextBuilder builder(format);
      for (PropertyValue& value : original.ReadAll()) builder.Set(std::move(value));
      MemoryNode rebuilt(builder.Build(), format);
      EXPECT_EQ(PropertyContext(rebuilt).ReadAll(), original.ReadAll());
    } else if (ClientOf(node) == 0x7C) {
      TableContext original(node);
      MemoryNode rebuilt(TableContextBuilder::Load(original, format).Build(), format);
      TableContext copy(rebuilt);
      EXPECT_EQ(copy.columns(), original.columns());
      ASSERT_EQ(copy.RowCount(), original.RowCount());
      for (std::size_t row = 0; row < copy.RowCount(); ++row)
        EXPECT_EQ(copy.Row(row), original.Row(row));
    }
  });
}

}  // namespace pst::ltp
