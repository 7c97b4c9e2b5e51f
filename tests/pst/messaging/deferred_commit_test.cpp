// Writes committed in batches: readers of the Store see every write at once,
// the file on disk holds the last commit, and a failed write in the middle of
// a batch leaves nothing of the batch behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>

#include "pst/messaging/messaging.h"
#include "pst/ndb/amap_page.h"
#include "pst/ndb/header.h"
#include "support/property_bytes.h"
#include "support/test_paths.h"

namespace pst {
namespace {

using testing_support::MessageWithBody;
using testing_support::Utf16Bytes;
using testing_support::ValueLeftOut;

// Makes a closed store's file claim `regions` allocation regions (the tail is
// sparse), so that an ANSI file reaches its size limit after a few messages.
void PretendToBeLarge(const std::filesystem::path& path, std::uint64_t regions) {
  std::vector<std::byte> header_bytes(ndb::kUnicodeLayout.header_size);
  {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header_bytes.data()),
            static_cast<std::streamsize>(header_bytes.size()));
  }
  ndb::Header header = ndb::ParseHeader(header_bytes);
  header.root.file_eof = ndb::RegionStart(regions);
  header.root.last_amap = ndb::RegionStart(regions - 1);
  const auto encoded = ndb::SerializeHeader(header);
  std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
  out.write(reinterpret_cast<const char*>(encoded.data()),
            static_cast<std::streamsize>(encoded.size()));
  out.close();
  std::filesystem::resize_file(path, header.root.file_eof);
}

class DeferredCommit : public testing::Test {
 protected:
  std::filesystem::path path() const { return work_.path() / "store.pst"; }

 private:
  testing_support::TempDir work_;
};

TEST_F(DeferredCommit, ReadsSeeUnflushedMessagesAndTheFileKeepsTheLastCommit) {
  auto store = Store::Create(path(), {Format::kUnicode, Encryption::kCompressible, u"S", u""});
  const Nid folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  store->Publish();  // the file takes its path; writing goes on there
  std::vector<Nid> added;
  for (int i = 0; i < 3; ++i) added.push_back(store->AddMessage(folder, {}));

  EXPECT_EQ(store->Messages(folder), added);
  EXPECT_EQ(store->MessageCount(folder), 3u);
  EXPECT_EQ(store->ReadFolder(folder).item_count, 3u);
  {
    const auto on_disk = Store::Open(path());
    EXPECT_TRUE(on_disk->Messages(folder).empty());
    EXPECT_EQ(on_disk->MessageCount(folder), 0u);
    EXPECT_EQ(on_disk->ReadFolder(folder).item_count, 0u);
  }
  EXPECT_TRUE(CheckFile(path()).empty());

  store->Flush();
  const auto flushed = Store::Open(path());
  EXPECT_EQ(flushed->Messages(folder), added);
  EXPECT_EQ(flushed->MessageCount(folder), 3u);
  EXPECT_EQ(flushed->ReadFolder(folder).item_count, 3u);
  EXPECT_TRUE(CheckFile(path()).empty());
}

// A delete that failed would take back everything since the last commit:
// the folders and messages written before it are committed first.
TEST_F(DeferredCommit, ADeleteCommitsWhatWasWrittenBeforeIt) {
  auto store = Store::Create(path(), {Format::kUnicode, Encryption::kCompressible, u"S", u""});
  const Nid empty = store->AddFolder(store->root_folder(), u"Empty", u"IPF.Note");
  store->Publish();
  const Nid folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  std::vector<Nid> added;
  for (int i = 0; i < 3; ++i) added.push_back(store->AddMessage(folder, {}));
  store->DeleteFolder(empty);
  const auto on_disk = Store::Open(path());
  EXPECT_EQ(on_disk->Messages(folder), added);
  EXPECT_TRUE(CheckFile(path()).empty());
}

TEST_F(DeferredCommit, AFolderWrittenInTurnsKeepsEveryMessageInOrder) {
  std::vector<Nid> first, second;
  Nid a = 0, b = 0;
  {
    auto store = Store::Create(path(), {Format::kAnsi, Encryption::kHigh, u"S", u""});
    a = store->AddFolder(store->root_folder(), u"A", u"IPF.Note");
    b = store->AddFolder(store->root_folder(), u"B", u"IPF.Note");
    for (int i = 0; i < 6; ++i) {
      const Nid copy = store->AddMessage(i % 3 ? a : b, {});
      (i % 3 ? first : second).push_back(copy);
    }
    EXPECT_EQ(store->Messages(a), first);
    EXPECT_EQ(store->Messages(b), second);
  }  // closing commits
  const auto store = Store::Open(path());
  EXPECT_EQ(store->Messages(a), first);
  EXPECT_EQ(store->Messages(b), second);
  EXPECT_EQ(store->ReadFolder(a).item_count, first.size());
  EXPECT_TRUE(CheckFile(path()).empty());
}

TEST_F(DeferredCommit, RefusalsBeforeWritingKeepTheUnflushedBatch) {
  const auto source_path = path().parent_path() / "source.pst";
  Nid source_message = 0;
  {
    auto source = Store::Create(source_path, {Format::kUnicode, Encryption::kNone, u"S", u""});
    source_message = source->AddMessage(source->root_folder(), {});
  }
  const auto source = Store::Open(source_path);
  Nid folder = 0, other = 0;
  std::vector<Nid> kept;
  {
    auto store = Store::Create(path(), {Format::kUnicode, Encryption::kNone, u"T", u""});
    folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
    other = store->AddFolder(store->root_folder(), u"Other", u"IPF.Note");
    store->AddMessage(other, {});
    store->Flush();
    kept.push_back(store->CopyMessage(*source, source_message, folder));
    // A message the source does not have, a folder that is not there, a
    // folder that is not empty: each is refused before anything is written.
    EXPECT_THROW(store->CopyMessage(*source, source_message + 0x20 * 0x1000, folder), Error);
    EXPECT_THROW(store->AddMessage(folder + 0x20 * 0x1000, {}), Error);
    EXPECT_THROW(store->DeleteFolder(other), Error);
    kept.push_back(store->AddMessage(folder, {}));
  }
  const auto store = Store::Open(path());
  EXPECT_EQ(store->Messages(folder), kept);
  EXPECT_TRUE(CheckFile(path()).empty());
}

TEST_F(DeferredCommit, LimitInTheMiddleOfABatchKeepsEveryFlushedMessageAndNothingElse) {
  Nid folder = 0;
  {
    auto store = Store::Create(path(), {Format::kAnsi, Encryption::kNone, u"S", u""});
    folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  }
  // The last whole region that ends within 2 GiB.
  PretendToBeLarge(path(), (ndb::kAnsiFileLimit - ndb::kFirstAMapOffset) / ndb::kRegionSize);

  constexpr std::size_t kBody = 30000;
  std::vector<Nid> flushed;
  {
    auto store = Store::Open(path());
    for (int i = 0; i < 2; ++i) {
      std::vector<MessageContent> one;
      one.push_back(MessageWithBody(kBody));
      flushed.push_back(store->WriteMessages(folder, std::move(one)).front());
    }
    store->Flush();
    int unflushed = 0;
    try {
      for (; unflushed < 100; ++unflushed) {
        std::vector<MessageContent> one;
        one.push_back(MessageWithBody(kBody));
        one.back().properties.push_back(ValueLeftOut());
        store->WriteMessages(folder, std::move(one));
      }
      FAIL() << "the ANSI file grew past its limit";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kLimit) << error.what();
      EXPECT_NE(std::string(error.what()).find("discarded"), std::string::npos) << error.what();
    }
    ASSERT_GT(unflushed, 0) << "the limit came before the batch held a message";
    EXPECT_EQ(store->properties_left_out(), static_cast<std::uint64_t>(unflushed))
        << "the write the limit refused counted the values it left out";
    // From then on the file takes nothing, not even what would fit: each
    // write would otherwise be tried at length only to fail.
    try {
      store->AddMessage(folder, {});
      FAIL() << "a write after the limit was tried";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kLimit) << error.what();
    }
    // What follows the failure commits only the last flushed state.
    store->Flush();
    EXPECT_EQ(store->Messages(folder), flushed);
  }
  EXPECT_LE(std::filesystem::file_size(path()), ndb::kAnsiFileLimit);
  const auto store = Store::Open(path());
  EXPECT_EQ(store->Messages(folder), flushed);
  EXPECT_EQ(store->ReadFolder(folder).item_count, flushed.size());
  for (Nid message : flushed) EXPECT_NO_THROW(store->ReadMessage(message));
}

// A failed write takes back what was written since the last commit: a
// folder added before that commit stays, though the failed run wrote it,
// and so does one deleted since; a folder added since goes.
TEST_F(DeferredCommit, AFailedWriteKeepsTheFoldersOfTheLastCommit) {
  Nid old = 0;
  {
    auto store = Store::Create(path(), {Format::kAnsi, Encryption::kNone, u"S", u""});
    old = store->AddFolder(store->root_folder(), u"Old", u"IPF.Note");
  }
  PretendToBeLarge(path(), (ndb::kAnsiFileLimit - ndb::kFirstAMapOffset) / ndb::kRegionSize);
  Nid root = 0, kept = 0, gone = 0;
  std::vector<Nid> before;
  {
    auto store = Store::Open(path());
    root = store->root_folder();
    before = store->Subfolders(root);
    kept = store->AddFolder(root, u"Kept", u"IPF.Note");
    store->DeleteFolder(old);  // commits first
    gone = store->AddFolder(root, u"Gone", u"IPF.Note");
    std::vector<MessageContent> too_large;
    too_large.push_back(MessageWithBody(8 << 20));
    EXPECT_THROW(store->WriteMessages(kept, std::move(too_large)), Error);
    before.push_back(kept);
    EXPECT_EQ(store->Subfolders(root), before);
    EXPECT_THROW(store->ReadFolder(gone), Error);
  }
  const auto reopened = Store::Open(path());
  EXPECT_EQ(reopened->Subfolders(root), before);
  EXPECT_EQ(reopened->ReadFolder(kept).name, u"Kept");
  EXPECT_TRUE(reopened->Messages(kept).empty());
}

// A named property holding `text`.
Property Named(std::uint32_t number, std::u16string_view text) {
  PropertyName name;
  name.guid[0] = std::byte{0x42};
  name.number = number;
  return {0x8000001F, Utf16Bytes(text), name};
}

// The name of the message's one named property.
std::optional<PropertyName> NameOf(const MessageContent& message) {
  const auto named = std::ranges::find_if(
      message.properties, [](const Property& property) { return property.name.has_value(); });
  return named == message.properties.end() ? std::nullopt : named->name;
}

// Messages read ahead from a source are built for the file before they are
// written; a failed write gives back the named ids it added, so what was
// built with them never reaches the file, and, the file at its limit, the
// messages after it are refused at once.
TEST_F(DeferredCommit, AFailedWriteGivesBackWhatWasBuiltAheadWithItsNames) {
  constexpr int kFailing = 20;
  const auto source_path = path().parent_path() / "source.pst";
  Nid inbox = 0;
  {
    auto source =
        Store::Create(source_path, {Format::kUnicode, Encryption::kCompressible, u"Source", u""});
    inbox = source->AddFolder(source->root_folder(), u"Inbox", u"IPF.Note");
    std::vector<MessageContent> messages;
    for (int i = 0; i < kFailing + 3; ++i) messages.push_back(MessageWithBody(100));
    messages[0].properties.push_back(Named(1, u"A"));
    messages[1].properties.push_back(Named(2, u"B"));  // given back by the failure
    messages[kFailing] = MessageWithBody(8 << 20);     // past the file's limit
    messages[kFailing + 1].properties.push_back(Named(2, u"B"));
    messages[kFailing + 2].properties.push_back(Named(3, u"D"));
    source->WriteMessages(inbox, std::move(messages));
    source->Publish();
  }
  Nid folder = 0;
  {
    auto store = Store::Create(path(), {Format::kAnsi, Encryption::kNone, u"S", u""});
    folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
  }
  PretendToBeLarge(path(), (ndb::kAnsiFileLimit - ndb::kFirstAMapOffset) / ndb::kRegionSize);

  const auto source = Store::Open(source_path);
  const auto messages = source->Messages(inbox);
  auto store = Store::Open(path());
  store->CopyMessage(*source, messages[0], folder);
  store->Flush();
  for (int i = 1; i < kFailing; ++i) store->CopyMessage(*source, messages[i], folder);
  EXPECT_THROW(store->CopyMessage(*source, messages[kFailing], folder), Error);
  for (int i = kFailing + 1; i < kFailing + 3; ++i) {
    try {
      store->CopyMessage(*source, messages[i], folder);
      FAIL() << "a message after the limit was written";
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), ErrorKind::kLimit) << error.what();
    }
  }
  store->Publish();
  const auto written = Store::Open(path());
  const auto kept = written->Messages(folder);
  ASSERT_EQ(kept.size(), 1u) << "only the flushed message stays";
  EXPECT_EQ(NameOf(written->ReadMessage(kept[0])), NameOf(source->ReadMessage(messages[0])));
}

}  // namespace
}  // namespace pst
