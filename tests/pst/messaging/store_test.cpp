// The Store over files the engine writes, new and from fixture descriptions:
// creating, folders, messages and the password, checked by reading them back.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "copied_columns.h"
#include "pst/ltp/ltp.h"
#include "pst/messaging/messaging.h"
#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "pst/ndb/ndb.h"
#include "support/file_bytes.h"
#include "support/fixture_catalog.h"
#include "support/test_paths.h"

namespace pst {
namespace {

using testing_support::FixturePath;

// Scans the children in the order Subfolders lists them and returns the first whose folder name
// equals `name` exactly; each child costs one ReadFolder, and no match gives nullopt.
std::optional<Nid> FindSubfolder(const Store& store, Nid parent, std::u16string_view name) {
  for (Nid child : store.Subfolders(parent))
    if (store.ReadFolder(child).name == name) return child;
  return std::nullopt;
}

// The messages of a fixture store's Inbox.
std::vector<Nid> InboxMessages(const Store& store) {
  // With no folder named Inbox directly under the root this yields an empty list, so a test that
  // asserts a count fails on the count rather than on the lookup.
  const auto inbox = FindSubfolder(store, store.root_folder(), u"Inbox");
  return inbox ? store.Messages(*inbox) : std::vector<Nid>{};
}

// The bare property id is used two ways below: alone for the folder's own properties, and joined
// with the boolean type through MakeTag to name the hierarchy table's column.
constexpr std::uint16_t kSubfolders = 0x360A;

// The "has subfolders" flag of `folder` as its own properties and its row in
// its parent's hierarchy table say it, read from the file.
std::pair<bool, bool> SubfoldersFlags(const std::filesystem::path& path, Nid folder) {
  // Opens the database directly rather than through a Store, so the flags come from what was left
  // in the file; callers close their Store before calling.
  const auto database = ndb::Database::Open(path);
  const auto node = messaging::DatabaseNode::Open(*database, folder);
  const auto own = ltp::PropertyContext(*node).Get(kSubfolders);
  // The hierarchy table is found from the parent's nid with its type changed to kHierarchyTable,
  // so the parent must be a folder that has one.
  const Nid parent = database->GetNode(folder).parent_nid;
  const auto hierarchy = messaging::DatabaseNode::Open(
      *database, messaging::WithType(parent, ndb::NidType::kHierarchyTable));
  const ltp::TableContext table(*hierarchy);
  // FindRow(...).value() throws if the folder has no row in its parent's table, so a missing row
  // ends the test instead of reading as an unset flag.
  const auto in_row =
      table.Cell(table.FindRow(folder).value(), ltp::MakeTag(kSubfolders, ltp::PropType::kBoolean));
  // An absent property or cell counts as false, so pair(false, false) holds whether the flag was
  // cleared or never written.
  return {own && own->AsBool(), in_row && in_row->AsBool()};
}

// Each test gets its own temporary directory, and path() names the same file every time, so a
// store made by Create can be closed and reopened with Store::Open.
class NewStoreFixture : public testing::Test {
 protected:
  // The defaults are a Unicode file with compressible encryption, display name "Test store" and an
  // empty password; tests pass other options to vary format, encryption or password.
  std::unique_ptr<Store> Create(const CreateOptions& options = {Format::kUnicode,
                                                                Encryption::kCompressible,
                                                                u"Test store", u""}) {
    return Store::Create(path(), options);
  }
  std::filesystem::path path() const { return work_.path() / "store.pst"; }

 private:
  testing_support::TempDir work_;
};

TEST_F(NewStoreFixture, HoldsTopFolderWithDeletedItems) {
  { Create(); }
  // The store made in the braces above is destroyed first, so Open reads only what it left on
  // disk.
  const auto store = Store::Open(path());
  EXPECT_EQ(store->display_name(), u"Test store");
  EXPECT_FALSE(store->has_password());
  EXPECT_EQ(store->ReadFolder(store->root_folder()).name, u"Top of Personal Folders");
  EXPECT_TRUE(FindSubfolder(*store, store->root_folder(), u"Deleted Items"));
  // CheckFile returns one text per problem found, so an empty list means it found none.
  EXPECT_TRUE(CheckFile(path()).empty());
}

TEST_F(NewStoreFixture, AddsAndDeletesFolders) {
  auto store = Create();
  const Nid inbox = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  const Nid sub = store->AddFolder(inbox, u"Project", u"IPF.Note");
  // Resetting closes the store, so every check after the reopen reads what was written to the
  // file.
  store.reset();

  store = Store::Open(path());
  ASSERT_EQ(FindSubfolder(*store, store->root_folder(), u"Inbox"), inbox);
  const auto info = store->ReadFolder(inbox);
  EXPECT_EQ(info.container_class, u"IPF.Note");
  EXPECT_EQ(info.subfolder_count, 1u);
  // The folder still holds `sub`, so deleting it throws; the child goes first, then the parent can
  // be deleted.
  EXPECT_THROW(store->DeleteFolder(inbox), Error);  // not empty
  store->DeleteFolder(sub);
  EXPECT_EQ(store->ReadFolder(inbox).subfolder_count, 0u);
  store->DeleteFolder(inbox);
  EXPECT_FALSE(FindSubfolder(*store, store->root_folder(), u"Inbox"));
  store.reset();
  for (const auto& problem : CheckFile(path())) ADD_FAILURE() << problem;
}

// A second subfolder leaves the flag as it stands; only the last one gone clears it.
TEST_F(NewStoreFixture, KeepsTheSubfoldersFlagWithTheSubfolders) {
  auto store = Create();
  const Nid inbox = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  const Nid first = store->AddFolder(inbox, u"First", u"IPF.Note");
  const Nid second = store->AddFolder(inbox, u"Second", u"IPF.Note");
  store.reset();
  // Each call reopens the store, makes one change, closes it and reads both flags from the file;
  // the changes add up, so the second call runs with `second` still present and the third leaves
  // none.
  const auto flags_after = [&](auto change) {
    store = Store::Open(path());
    change();
    store.reset();
    return SubfoldersFlags(path(), inbox);
  };
  EXPECT_EQ(flags_after([] {}), std::pair(true, true));
  EXPECT_EQ(flags_after([&] { store->DeleteFolder(first); }), std::pair(true, true));
  EXPECT_EQ(flags_after([&] { store->DeleteFolder(second); }), std::pair(false, false));
  EXPECT_EQ(flags_after([&] { store->AddFolder(inbox, u"Third", u"IPF.Note"); }),
            std::pair(true, true));
}

TEST_F(NewStoreFixture, AddMessageAppliesEditsAndCountsItem) {
  auto store = Create();
  const Nid folder = store->AddFolder(store->root_folder(), u"Notes", u"IPF.Note");
  // read = true gives flag 0x1 and sent = false gives 0x8, the same bits EditCase notes for read
  // and unsent.
  const Nid message =
      store->AddMessage(folder, {.message_class = u"IPM.Note.Custom", .read = true, .sent = false});
  const auto info = store->ReadMessageInfo(message);
  EXPECT_EQ(info.message_class, u"IPM.Note.Custom");
  EXPECT_EQ(info.flags & 0x1, 0x1u);
  EXPECT_EQ(info.flags & 0x8, 0x8u);
  EXPECT_EQ(store->ReadFolder(folder).item_count, 1u);
  EXPECT_EQ(store->Messages(folder), std::vector<Nid>{message});
}

// One edit applied to a copy, with the class and whole flags value the copy must then read back.
struct EditCase {
  const char* name;
  MessageEdits edits;
  const char16_t* expected_class;
  std::uint32_t expected_flags;  // read 0x1, unsent 0x8, the others kept
};

// The source message is read (0x1), sent and has attachments (0x10): flags 0x11.
const EditCase kEditCases[] = {
    {"None", {}, u"IPM.Note", 0x11},
    {"Unread", {.read = false}, u"IPM.Note", 0x10},
    {"Unsent", {.sent = false}, u"IPM.Note", 0x19},
    {"NewClass", {.message_class = u"IPM.Note.Archived"}, u"IPM.Note.Archived", 0x11},
};

// Every case copies the same source message again into the target's root, so each starts from the
// source's flags and not from an earlier case's copy.
TEST_F(NewStoreFixture, CopyAppliesEdits) {
  const auto source = Store::Open(FixturePath("attach_and_inline"));
  ASSERT_EQ(InboxMessages(*source).size(), 1u);
  const Nid message = InboxMessages(*source).front();
  auto target = Create();
  // Worked from 0x11: Unread clears 0x1 and leaves 0x10; Unsent adds 0x8 and gives 0x19; NewClass
  // changes the class and keeps 0x11.
  for (const auto& row : kEditCases) {
    SCOPED_TRACE(row.name);
    const auto copy = target->ReadMessageInfo(
        target->CopyMessage(*source, message, target->root_folder(), row.edits));
    EXPECT_EQ(copy.message_class, row.expected_class);
    EXPECT_EQ(copy.flags, row.expected_flags);
  }
}

// Only the message's own properties are looked at, not those of recipients or attachments; the set
// drops a name that appears twice.
std::set<PropertyName> NamesOf(const MessageContent& content) {
  std::set<PropertyName> names;
  for (const auto& property : content.properties)
    if (property.name) names.insert(*property.name);
  return names;
}

TEST_F(NewStoreFixture, CopiesMessageWithNamedPropertiesAttachmentsAndEmbeddedMessage) {
  const auto source = Store::Open(FixturePath("embedded_message"));
  const auto messages = InboxMessages(*source);
  ASSERT_FALSE(messages.empty());
  const auto original = source->ReadMessage(messages.front());
  ASSERT_FALSE(NamesOf(original).empty());

  // The target differs from the source in format (ANSI) and encryption (kHigh), so the copy must
  // re-encode what it writes.
  auto target = Create({Format::kAnsi, Encryption::kHigh, u"Copy", u""});
  const Nid copy_nid = target->CopyMessage(*source, messages.front(), target->root_folder());
  const auto copy = target->ReadMessage(copy_nid);

  EXPECT_EQ(NamesOf(copy), NamesOf(original));
  ASSERT_EQ(copy.attachments.size(), original.attachments.size());
  // Only whether each attachment holds an embedded message is compared, position by position, not
  // what that message contains.
  for (std::size_t i = 0; i < copy.attachments.size(); ++i)
    EXPECT_EQ(copy.attachments[i].embedded != nullptr, original.attachments[i].embedded != nullptr);
  EXPECT_EQ(copy.recipients.size(), original.recipients.size());
  EXPECT_EQ(target->ReadMessageInfo(copy_nid).subject,
            source->ReadMessageInfo(messages.front()).subject);
  // Destroying the target before CheckFile lets the check read the file as the store left it.
  target.reset();
  for (const auto& problem : CheckFile(path())) ADD_FAILURE() << problem;
}

// A reader listing recipients or attachments from their tables sees in the
// copy every column it saw in the source (the recipient table holds every
// property its rows have, more than the template).
TEST_F(NewStoreFixture, CopyKeepsEveryRecipientAndAttachmentTableColumn) {
  auto target = Create({Format::kAnsi, Encryption::kNone, u"Copy", u""});
  // Sums what ExpectCopyKeepsTableColumns returns for each message; a total of zero fails the
  // test, so at least one fixture message must reach the comparison.
  int compared = 0;
  for (const char* fixture : {"attach_and_inline", "many_recipients", "embedded_message"}) {
    SCOPED_TRACE(fixture);
    const auto source = Store::Open(FixturePath(fixture));
    for (Nid message : InboxMessages(*source))
      compared += ExpectCopyKeepsTableColumns(*source, message, *target);
  }
  EXPECT_GT(compared, 0) << "no fixture message had an attachment table";
  target.reset();
  for (const auto& problem : CheckFile(path())) ADD_FAILURE() << problem;
}

TEST_F(NewStoreFixture, CopiesBatchInOrder) {
  // The mailbox fixture's Inbox holds exactly six messages; the assertion below stops the test if
  // it changes.
  const auto source = Store::Open(FixturePath(testing_support::kMailbox));
  const auto messages = InboxMessages(*source);
  ASSERT_EQ(messages.size(), 6u);
  auto target = Create();
  const Nid folder = target->AddFolder(target->root_folder(), u"Inbox", u"IPF.Note");
  // Copies come back in the order of `messages`, and the folder lists them in that same order, as
  // the equality with Messages(folder) requires.
  const auto copies = target->CopyMessages(*source, messages, folder);
  EXPECT_EQ(target->Messages(folder), copies);
  ASSERT_EQ(copies.size(), messages.size());
  for (std::size_t i = 0; i < copies.size(); ++i)
    EXPECT_EQ(target->ReadMessageInfo(copies[i]).subject,
              source->ReadMessageInfo(messages[i]).subject);
  EXPECT_EQ(target->ReadFolder(folder).item_count, messages.size());
  target.reset();
  for (const auto& problem : CheckFile(path())) ADD_FAILURE() << problem;
}

// Hidden messages (views, settings) are listed and copied apart from the
// items, count as none, and stay hidden in the copy with every property.
TEST_F(NewStoreFixture, CopiesHiddenMessagesApartFromTheItems) {
  // The message-size property is skipped because the copy works out its own size from its own
  // layout.
  constexpr std::uint32_t kMessageSizeTag = 0x0E080003;
  const auto source = Store::Open(FixturePath(testing_support::kMailbox));
  const Nid inbox = FindSubfolder(*source, source->root_folder(), u"Inbox").value();
  // Hidden messages are listed by AssociatedMessages, apart from Messages; the fixture's Inbox has
  // two, the first a named view.
  const auto hidden = source->AssociatedMessages(inbox);
  ASSERT_EQ(hidden.size(), 2u);
  EXPECT_EQ(source->ReadMessageInfo(hidden[0]).message_class,
            u"IPM.Microsoft.FolderDesign.NamedView");
  // The folder's item count equals the normal messages alone, so the hidden ones add nothing to
  // it.
  EXPECT_EQ(source->ReadFolder(inbox).item_count, source->Messages(inbox).size());

  auto target = Create();
  const Nid folder = target->AddFolder(target->root_folder(), u"Inbox", u"IPF.Note");
  const auto copies = target->CopyMessages(*source, hidden, folder);
  EXPECT_EQ(target->AssociatedMessages(folder), copies);
  EXPECT_TRUE(target->Messages(folder).empty());
  EXPECT_EQ(target->ReadFolder(folder).item_count, 0u);
  ASSERT_EQ(copies.size(), hidden.size());
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const auto original = source->ReadMessage(hidden[i]).properties;
    const auto copy = target->ReadMessage(copies[i]).properties;
    for (const Property& property : original) {
      if (property.tag == kMessageSizeTag) continue;  // the copy counts its own layout
      // A property passes if the copy has one with the same tag and value anywhere; properties the
      // copy gains are not checked.
      const auto same = std::find_if(copy.begin(), copy.end(), [&](const Property& candidate) {
        return candidate.tag == property.tag && candidate.value == property.value;
      });
      EXPECT_NE(same, copy.end()) << "hidden message " << i << " lost property " << std::hex
                                  << property.tag;
    }
  }
  target.reset();
  for (const auto& problem : CheckFile(path())) ADD_FAILURE() << problem;
}

TEST_F(NewStoreFixture, KeepsAttachedObjectBytesThroughWriteAndCopy) {
  constexpr std::uint32_t kAttachMethodTag = 0x37050003;
  constexpr std::uint32_t kAttachDataObjectTag = 0x3701000D;
  constexpr std::byte kOleMethod[] = {std::byte{6}, std::byte{0}, std::byte{0}, std::byte{0}};
  // The attachment's object data travels in object_bytes rather than in the 8-byte value given to
  // the data-object property.
  AttachmentContent attachment;
  attachment.properties = {{kAttachMethodTag, {std::begin(kOleMethod), std::end(kOleMethod)}, {}},
                           {kAttachDataObjectTag, std::vector<std::byte>(8), {}}};
  // Twenty thousand bytes following i * 7 % 251 (for example i = 40 gives 280 % 251 = 29), so a
  // lost, shifted or cut byte shows as a mismatch.
  for (int i = 0; i < 20000; ++i) attachment.object_bytes.push_back(std::byte(i * 7 % 251));
  const auto expected = attachment.object_bytes;
  MessageContent message;
  message.attachments.push_back(std::move(attachment));
  std::vector<MessageContent> messages;
  messages.push_back(std::move(message));

  auto store = Create();
  // WriteMessages returns the new nids in input order; front() is the only message written.
  const Nid written = store->WriteMessages(store->root_folder(), std::move(messages)).front();
  ASSERT_EQ(store->ReadMessage(written).attachments.size(), 1u);
  EXPECT_EQ(store->ReadMessage(written).attachments[0].object_bytes, expected);

  // The copy lives in a second temporary directory, so its file never collides with path() or with
  // the file being read.
  testing_support::TempDir other;
  auto copy_store =
      Store::Create(other.path() / "copy.pst", {Format::kAnsi, Encryption::kNone, u"Copy", u""});
  const Nid copy = copy_store->CopyMessage(*store, written, copy_store->root_folder());
  EXPECT_EQ(copy_store->ReadMessage(copy).attachments[0].object_bytes, expected);
}

struct PasswordCase {
  const char* name;
  const char16_t* given;
  bool opens;
};

// "Secret" differs from the real password only in the case of its first letter and must still be
// refused, as must an empty password.
constexpr PasswordCase kPasswordCases[] = {
    {"Right", u"secret", true},
    {"Missing", u"", false},
    {"Wrong", u"Secret", false},
};

TEST_F(NewStoreFixture, PasswordIsNeededToOpen) {
  { Create({Format::kUnicode, Encryption::kNone, u"Locked", u"secret"}); }
  for (const auto& row : kPasswordCases) {
    SCOPED_TRACE(row.name);
    if (row.opens) {
      EXPECT_TRUE(Store::Open(path(), row.given)->has_password());
      continue;
    }
    // A refused open must throw Error with kind kWrongPassword; returning a store counts as a
    // failure.
    try {
      Store::Open(path(), row.given);
      ADD_FAILURE() << "opened";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kWrongPassword);
    }
  }
}

TEST(WrittenStore, ReadingLeavesFileUntouched) {
  const auto file = FixturePath(testing_support::kMailbox);
  // The whole file is read into a string before and after, so any byte written while reading makes
  // the test fail.
  const std::string before = testing_support::ReadFileBytes(file);
  {
    const auto store = Store::Open(file);
    // Only folders directly under the root are walked, and every message in each is read in full.
    for (Nid folder : store->Subfolders(store->root_folder()))
      for (Nid message : store->Messages(folder)) store->ReadMessage(message);
  }
  EXPECT_EQ(testing_support::ReadFileBytes(file), before);
}

TEST(WrittenStore, WritesIntoFileOpenedForReading) {
  testing_support::TempDir work;
  // WriteFixture puts a copy of the fixture in the temporary directory, so writing to it leaves
  // the shared fixture as it was.
  const auto file = testing_support::WriteFixture("embedded_message", work.path() / "copy.pst");
  Nid added = 0;
  {
    auto store = Store::Open(file);
    added = store->AddFolder(store->root_folder(), u"Added", u"IPF.Note");
    // The source is opened inside the block, and the written store is closed at the block's end
    // before being reopened below.
    const auto source = Store::Open(FixturePath("attach_and_inline"));
    for (Nid message : InboxMessages(*source)) store->CopyMessage(*source, message, added);
  }
  const auto store = Store::Open(file);
  const auto subfolders = store->Subfolders(store->root_folder());
  ASSERT_NE(std::find(subfolders.begin(), subfolders.end(), added), subfolders.end());
  EXPECT_EQ(store->ReadFolder(added).name, u"Added");
  // The attach_and_inline fixture's Inbox has one message, so the added folder must hold exactly
  // one copy.
  EXPECT_EQ(store->Messages(added).size(), 1u);
  for (const auto& problem : CheckFile(file)) ADD_FAILURE() << problem;
}

// The fixture nests three deep: the outer message's first attachment holds a message whose single
// attachment holds another, and that one has one attachment.
TEST(WrittenStore, ReadsEmbeddedMessageAtDepth) {
  const auto store = Store::Open(FixturePath("embedded_message"));
  const auto messages = InboxMessages(*store);
  ASSERT_EQ(messages.size(), 1u);
  const auto outer = store->ReadMessage(messages.front());
  ASSERT_FALSE(outer.attachments.empty());
  ASSERT_TRUE(outer.attachments[0].embedded);
  const auto& middle = *outer.attachments[0].embedded;
  ASSERT_EQ(middle.attachments.size(), 1u);
  ASSERT_TRUE(middle.attachments[0].embedded);
  EXPECT_EQ(middle.attachments[0].embedded->attachments.size(), 1u);
}

}  // namespace
}  // namespace pst
