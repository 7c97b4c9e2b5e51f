// Messages written a batch at a time: a batch's rows and its folder's counts
// reach the folder when another folder's batch opens or it closes; until then
// they are unsaved, and a rollback drops them.

#include "pst/messaging/message_batches.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "batches_over_folder.h"
#include "pst/messaging/folder.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/messaging/property_tags.h"
#include "support/property_bytes.h"
#include "support/test_paths.h"

namespace pst::messaging {
namespace {

// What a folder's stored nodes and the open batch hold of its messages.
struct Held {
  // rows is the stored contents table's row count, count and unread are the folder's stored
  // properties, and unsaved is what the open batch holds for the folder.
  std::size_t rows;
  std::int32_t count, unread;
  std::size_t unsaved;
  friend bool operator==(const Held&, const Held&) = default;
};

// Lets gtest print a Held in failure messages instead of raw bytes.
void PrintTo(const Held& held, std::ostream* out) {
  *out << "{rows " << held.rows << ", count " << held.count << ", unread " << held.unread
       << ", unsaved " << held.unsaved << "}";
}

TEST(MessageBatches, WritesABatchsRowsAndCountsWhenItCloses) {
  struct Row {
    const char* name;
    // "a", "b": a message not read into that folder, "a read": one read;
    // "close", "rollback".
    std::vector<std::string> steps;
    Held a, b;
  };
  // Traced for "another folder's batch closes it": "a" and "a read" sit unsaved in a's batch; "b"
  // opens b's batch, which writes a's two rows with count 2 and unread 1, and leaves one unsaved
  // row for b.
  const Row kRows[] = {
      {"left open", {"a", "a read"}, {0, 0, 0, 2}, {0, 0, 0, 0}},
      {"another folder's batch closes it", {"a", "a read", "b"}, {2, 2, 1, 0}, {0, 0, 0, 1}},
      {"closed", {"a", "b", "b read", "close"}, {1, 1, 1, 0}, {2, 2, 1, 0}},
      {"back to a folder", {"a", "b", "a", "close"}, {2, 2, 2, 0}, {1, 1, 1, 0}},
      {"rolled back", {"a", "rollback"}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    const auto path = dir.path() / "store.pst";
    std::map<std::string, Nid> folders;
    {
      auto store = Store::Create(path, {Format::kUnicode, Encryption::kNone, u"S", u""});
      for (const char* name : {"a", "b"})
        folders[name] = store->AddFolder(store->root_folder(), u"F", u"");
      // The block ends the Store's life before the file is opened again through ndb::Database.
      store->Flush();
    }
    const auto database = ndb::Database::Open(path);
    FolderWrites folder_writes(*database, kDefaultCodePage);
    NameIdMap names;
    // folder_writes and names are declared before batches, so they are destroyed after it.
    MessageBatches batches(*database, kDefaultCodePage, folder_writes, names);
    for (const std::string& step : row.steps) {
      if (step == "close") {
        batches.Close();
      } else if (step == "rollback") {
        batches.RolledBack();
      } else {
        // The first letter of a step picks the folder, so "a read" goes to a.
        const Nid folder = folders.at(step.substr(0, 1));
        // The message is built against the stored contents table's columns, so its row fits that
        // table.
        auto table = DatabaseNode::Open(*database, WithType(folder, NidType::kContentsTable));
        const MessageEdits edits{.read = step.ends_with("read")};
        batches.Add(BuildMessage(MessageContent{}, edits, names, ltp::FileFormat::kUnicode,
                                 kDefaultCodePage, ltp::TableContext(*table).columns()),
                    {folder, &kNormalMessages});
      }
    }
    for (const auto& [name, expected] : {std::pair{"a", row.a}, std::pair{"b", row.b}}) {
      SCOPED_TRACE(name);
      const Nid folder = folders.at(name);
      auto node = DatabaseNode::Open(*database, folder);
      ltp::PropertyContext properties(*node);
      auto table = DatabaseNode::Open(*database, WithType(folder, NidType::kContentsTable));
      // A missing count property reads as 0.
      auto count = [&](std::uint16_t id) {
        auto value = properties.Get(id);
        return value ? value->AsInt32() : 0;
      };
      EXPECT_EQ((Held{ltp::TableContext(*table).RowCount(), count(id::kContentCount),
                      count(id::kContentUnreadCount),
                      batches.Unsaved(folder, NidType::kContentsTable).size()}),
                expected);
    }
  }
}

// An ANSI store cannot hold every character; each message that loses some is counted, and a
// rollback does not take the count back.
TEST(MessageBatches, CountsMessagesWhoseTextLostCharacters) {
  struct Row {
    const char* name;
    std::u16string subject;
    bool roll_back;
    std::uint64_t counted;
  };
  const Row kRows[] = {
      {"all in the code page", u"Hello", false, 0},
      {"a character outside it", u"Hello \u6f22", false, 1},
      {"rolled back, still met", u"Hello \u6f22", true, 1},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    testing_support::TempDir dir;
    BatchesOverFolder store(dir.path() / "store.pst", Format::kAnsi);
    MessageContent content;
    // The tag puts the subject id in the high 16 bits and the Unicode string type 0x001f in the
    // low bits.
    content.properties.push_back({.tag = std::uint32_t{id::kSubject} << 16 | 0x001f,
                                  .value = testing_support::Utf16Bytes(row.subject)});
    store.Add(std::move(content));
    if (row.roll_back) store.batches.RolledBack();
    EXPECT_EQ(store.batches.messages_with_lost_characters(), row.counted);
  }
}

}  // namespace
}  // namespace pst::messaging
