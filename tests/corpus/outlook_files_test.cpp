// What only files Outlook wrote can show: the header CRCs and table layout of
// Outlook's own empty store, the hidden (associated) messages Outlook keeps in
// its folders, and the extra columns of its recipient and attachment tables.

#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "pst/ltp/heap_walk.h"
#include "pst/messaging/copied_columns.h"
#include "pst/messaging/messaging.h"
#include "pst/ndb/crc.h"
#include "pst/ndb/ndb.h"
#include "support/corpus.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

namespace pst {
namespace {

constexpr char kOutlookEmptyStore[] = "outlookpstrs_Empty.pst";
constexpr char kOutlookMailbox[] = "asposepy_Outlook.pst";
constexpr char kOutlookAttachments[] = "rubymsg_attachAndInline.pst";

// The named file of the corpus, when the corpus holds it.
std::optional<std::filesystem::path> CorpusFile(const char* name) {
  auto path = testing_support::CorpusDir() / name;
  if (!std::filesystem::exists(path)) return std::nullopt;
  return path;
}

TEST(OutlookFile, HeaderCrcsAreTheOnesOutlookStored) {
  const auto path = CorpusFile(kOutlookEmptyStore);
  if (!path) GTEST_SKIP() << kOutlookEmptyStore << " is not in the corpus";
  // dwCRCPartial over 471 bytes from offset 8, dwCRCFull over 516 ([MS-PST] 2.2.2.6).
  const std::string header = testing_support::ReadFileBytes(*path);
  const auto bytes = std::as_bytes(std::span(header.data(), header.size()));
  EXPECT_EQ(ndb::ComputeCrc(bytes.subspan(8, 471)), 0x77BBFE83u);
  EXPECT_EQ(ndb::ComputeCrc(bytes.subspan(8, 516)), 0xF0304BC1u);
}

// Every table built again from its rows comes out byte for byte as Outlook
// wrote it (same heap layout, fill levels, order).
TEST(OutlookFile, TablesRebuildByteForByte) {
  const auto path = CorpusFile(kOutlookEmptyStore);
  if (!path) GTEST_SKIP() << kOutlookEmptyStore << " is not in the corpus";
  const auto database = ndb::Database::Open(*path);
  std::size_t tables = 0;
  ltp::ForEachHeap(*database, [&](const ltp::NodeSource& node) {
    if (ltp::ClientOf(node) != 0x7C) return;
    SCOPED_TRACE(node.nid());
    const ltp::NodeContent rebuilt =
        ltp::TableContextBuilder::Load(ltp::TableContext(node), ltp::FileFormat::kUnicode).Build();
    ASSERT_EQ(rebuilt.blocks.size(), node.BlockCount());
    for (std::size_t block = 0; block < node.BlockCount(); ++block)
      EXPECT_EQ(rebuilt.blocks[block], node.ReadBlock(block));
    ++tables;
  });
  EXPECT_GT(tables, 10u);
}

TEST(OutlookFile, HiddenMessagesCopyAndGoWithTheirFolder) {
  const auto path = CorpusFile(kOutlookMailbox);
  if (!path) GTEST_SKIP() << kOutlookMailbox << " is not in the corpus";
  const auto source = Store::Open(*path);
  std::vector<Nid> hidden;
  for (Nid folder : source->Subfolders(source->root_folder()))
    for (Nid message : source->AssociatedMessages(folder)) hidden.push_back(message);
  ASSERT_FALSE(hidden.empty());
  testing_support::TempDir work;
  const auto copy_path = work.path() / "store.pst";
  auto store = Store::Create(copy_path, {});
  const Nid folder = store->AddFolder(store->root_folder(), u"Views", u"IPF.Note");
  const auto copies = store->CopyMessages(*source, hidden, folder);
  EXPECT_EQ(store->AssociatedMessages(folder), copies);
  EXPECT_TRUE(store->Messages(folder).empty());
  store->ReadMessageInfo(copies.front());
  store->DeleteFolder(folder);
  // Gone, not answered from what was read before.
  EXPECT_THROW(store->ReadMessageInfo(copies.front()), Error);
  store.reset();
  for (const auto& problem : CheckFile(copy_path)) ADD_FAILURE() << problem;
  auto database = ndb::Database::Open(copy_path);
  for (Nid copy : copies) EXPECT_FALSE(database->FindNode(copy));
}

// Outlook's tables hold more columns than the template (display name, file
// name, extension, MIME type, times, flags): the copy keeps every one.
TEST(OutlookFile, CopyKeepsEveryRecipientAndAttachmentTableColumn) {
  const auto path = CorpusFile(kOutlookAttachments);
  if (!path) GTEST_SKIP() << kOutlookAttachments << " is not in the corpus";
  testing_support::TempDir work;
  auto target =
      Store::Create(work.path() / "copy.pst", {Format::kAnsi, Encryption::kNone, u"Copy", u""});
  int compared = 0;
  for (const char* name :
       {kOutlookAttachments, "rubymsg_200recipients.pst", "rubymsg_msgInMsg.pst"}) {
    SCOPED_TRACE(name);
    const auto source_path = CorpusFile(name);
    if (!source_path) continue;
    const auto source = Store::Open(*source_path);
    for (Nid message : source->Messages(source->root_folder()))
      compared += ExpectCopyKeepsTableColumns(*source, message, *target);
  }
  EXPECT_GT(compared, 0) << "no message had an attachment table";
  target.reset();
  for (const auto& problem : CheckFile(work.path() / "copy.pst")) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace pst
