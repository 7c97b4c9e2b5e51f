// Reading ahead for a copy: the messages of a folder read on a thread of
// their own while the copy writes, handed out once each in listing order,
// within bounds; and a store that reads ahead copies exactly what a copy
// asks for, whatever else is read meanwhile and wherever a message is damaged.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "pst/messaging/message_read_ahead.h"
#include "pst/messaging/messaging.h"
#include "pst/ndb/ndb.h"
#include "support/test_paths.h"

namespace pst {
namespace {

using messaging::ContentUse;
using messaging::MessageRead;
using messaging::MessageReadAhead;

const ContentUse kUse{true, Encryption::kCompressible, nullptr, nullptr};

constexpr std::uint32_t kSubjectTag = 0x0037001F;
constexpr std::uint32_t kAnsiSubjectTag = 0x0037001E;

std::vector<std::byte> Utf16(const std::u16string& text) {
  std::vector<std::byte> bytes;
  for (char16_t c : text) {
    bytes.push_back(std::byte(c & 0xFF));
    bytes.push_back(std::byte(c >> 8));
  }
  return bytes;
}

// The subject as written, or as an ANSI file keeps it (8-bit, ASCII here).
std::u16string SubjectOf(const MessageContent& content) {
  std::u16string text;
  for (const Property& property : content.properties) {
    if (property.tag == kSubjectTag) {
      for (std::size_t i = 0; i + 1 < property.value.size(); i += 2)
        text.push_back(static_cast<char16_t>(std::to_integer<int>(property.value[i]) |
                                             std::to_integer<int>(property.value[i + 1]) << 8));
    } else if (property.tag == kAnsiSubjectTag) {
      for (std::byte b : property.value)
        if (b != std::byte{0}) text.push_back(static_cast<char16_t>(b));
    }
  }
  return text;
}

std::u16string SubjectOf(const messaging::MessageToWrite& read) {
  return SubjectOf(std::get<MessageContent>(read));
}

std::u16string Subject(int i) {
  const std::string digits = std::to_string(i);
  return u"message " + std::u16string(digits.begin(), digits.end());
}

MessageContent SubjectMessage(int i, std::size_t padding = 0) {
  MessageContent content;
  content.properties.push_back({kSubjectTag, Utf16(Subject(i)), {}});
  if (padding) content.properties.push_back({0x10130102, std::vector<std::byte>(padding), {}});
  return content;
}

std::shared_ptr<const std::vector<Nid>> Shared(const std::vector<Nid>& listing) {
  return std::make_shared<const std::vector<Nid>>(listing);
}

std::vector<Nid> Listing(int count) {
  std::vector<Nid> listing;
  for (int i = 0; i < count; ++i) listing.push_back(static_cast<Nid>(100 + i));
  return listing;
}

// Reads message nid as the one numbered nid - 100, counting the reads.
class ScriptedReads {
 public:
  explicit ScriptedReads(std::size_t padding = 0, Nid failing = 0)
      : padding_(padding), failing_(failing) {}
  MessageReadAhead::Reader reader() {
    return [this](Nid nid, int, const std::optional<ContentUse>& use) {
      ++reads_;
      if (use) ++content_reads_;
      struct Finished {
        std::atomic<int>& count;
        ~Finished() { ++count; }
      } finished{finished_};
      MessageRead read;
      if (nid == failing_) {
        read.content_error = std::make_exception_ptr(Error(ErrorKind::kCorrupt, "damaged"));
        read.info_error = read.content_error;
        return std::pair{std::move(read), std::size_t{0}};
      }
      read.info.emplace();
      read.info->subject = Subject(static_cast<int>(nid) - 100);
      if (use) read.content = SubjectMessage(static_cast<int>(nid) - 100, padding_);
      return std::pair{std::move(read), std::size_t{0}};
    };
  }
  int reads() const { return reads_; }
  int content_reads() const { return content_reads_; }
  // The reads once the threads have stopped for room: none under way, and
  // none begun for a while.
  int ReadsWhenStalled() const {
    int seen = -1;
    while (seen != reads_ || finished_ != reads_) {
      seen = reads_;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return seen;
  }

 private:
  std::size_t padding_;
  Nid failing_;
  std::atomic<int> reads_ = 0;
  std::atomic<int> content_reads_ = 0;
  std::atomic<int> finished_ = 0;
};

TEST(MessageReadAhead, HandsOutEachMessageOnceInListingOrder) {
  ScriptedReads reads;
  const auto listing = Listing(50);
  {
    MessageReadAhead ahead(reads.reader());
    ahead.Start(Shared(listing), 0, kUse);
    for (int i = 0; i < 50; ++i) {
      const auto info = ahead.Info(listing[i]);
      ASSERT_TRUE(info);
      EXPECT_EQ(info->subject, Subject(i));
      const auto content = ahead.TakeContent(listing[i], kUse);
      ASSERT_TRUE(content);
      EXPECT_EQ(SubjectOf(*content), Subject(i));
    }
  }
  EXPECT_EQ(reads.reads(), 50);
}

TEST(MessageReadAhead, DropsWhatACopyPassesOverAndNeverGoesBack) {
  ScriptedReads reads;
  const auto listing = Listing(100);
  MessageReadAhead ahead(reads.reader());
  ahead.Start(Shared(listing), 3, kUse);
  EXPECT_FALSE(ahead.TakeContent(listing[1], kUse));  // before where it started
  EXPECT_EQ(SubjectOf(*ahead.TakeContent(listing[3], kUse)), Subject(3));
  EXPECT_EQ(SubjectOf(*ahead.TakeContent(listing[6], kUse)), Subject(6));
  EXPECT_FALSE(ahead.TakeContent(listing[5], kUse));  // passed over
  EXPECT_FALSE(ahead.Info(listing[4]));
  EXPECT_FALSE(ahead.TakeContent(listing[90], kUse));  // further than it reads ahead
  EXPECT_FALSE(ahead.TakeContent(Nid{7}, kUse));       // in no listing
  EXPECT_EQ(SubjectOf(*ahead.TakeContent(listing[7], kUse)),
            Subject(7));  // nothing dropped by those
  for (int i = 8; i < 100; i += 3) {
    const auto info = ahead.Info(listing[i]);
    ASSERT_TRUE(info) << i;
    EXPECT_EQ(info->subject, Subject(i));
  }
}

// A filter that passes a run of messages over, then copies again (a date
// range in a folder listed by date): the run's content is not read, and
// what is copied is read for the copy's use whatever was read before.
TEST(MessageReadAhead, ReadsOnlyFactsWhileACopyPassesMessagesOver) {
  struct Case {
    const char* name;
    std::optional<ContentUse> first_use;  // none: begun by a walk reading facts
    ContentUse copy_use;
  };
  const ContentUse other_use{false, Encryption::kNone, nullptr, nullptr};
  for (const Case& c : {Case{"content", kUse, kUse}, Case{"facts", std::nullopt, kUse},
                        Case{"another use", kUse, other_use}}) {
    SCOPED_TRACE(c.name);
    ScriptedReads reads;
    const auto listing = Listing(400);
    MessageReadAhead ahead(reads.reader());
    ahead.Start(Shared(listing), 0, c.first_use);
    auto copied = [](int i) { return i < 10 || (i >= 300 && i < 320); };
    for (int i = 0; i < 400; ++i) {
      const auto info = ahead.Info(listing[i]);
      ASSERT_TRUE(info) << i;
      ASSERT_EQ(info->subject, Subject(i));
      if (!copied(i)) continue;
      const auto content = ahead.TakeContent(listing[i], c.copy_use);
      ASSERT_TRUE(content) << i;
      ASSERT_EQ(SubjectOf(*content), Subject(i));
    }
    // The copied 30, and what was read ahead of them before the walk was
    // seen to pass over, or to copy again.
    const int most =
        30 + 3 * static_cast<int>(MessageReadAhead::kDepth + MessageReadAhead::kThreads);
    EXPECT_LE(reads.content_reads(), most);
    EXPECT_GE(reads.reads(), 400);
  }
}

// The target's named ids grow as a copy goes on: a use that differs only in
// them reads nothing again, and the reads after it are given them.
TEST(MessageReadAhead, NamesAddedSinceReachLaterReadsWithoutReadingAgain) {
  std::mutex lock;
  std::map<Nid, const messaging::NameIdMap*> names_seen;
  std::atomic<int> content_reads = 0;
  MessageReadAhead ahead([&](Nid nid, int, const std::optional<ContentUse>& use) {
    MessageRead read;
    read.info.emplace();
    if (use) {
      ++content_reads;
      read.content = SubjectMessage(static_cast<int>(nid) - 100);
      std::lock_guard guard(lock);
      names_seen[nid] = use->names.get();
    }
    return std::pair{std::move(read), std::size_t{0}};
  });
  const auto listing = Listing(60);
  const auto target = std::make_shared<const messaging::BuildTarget>();
  const auto fewer = std::make_shared<const messaging::NameIdMap>();
  const auto more = std::make_shared<const messaging::NameIdMap>();
  const ContentUse before{true, Encryption::kCompressible, target, fewer};
  const ContentUse after{true, Encryption::kCompressible, target, more};
  ahead.Start(Shared(listing), 0, before);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(ahead.TakeContent(listing[i], i < 30 ? before : after));
  EXPECT_EQ(content_reads, 60);
  std::lock_guard guard(lock);
  EXPECT_EQ(names_seen[listing[0]], fewer.get());
  EXPECT_EQ(names_seen[listing[59]], more.get());
}

// One reader serves walk after walk: each start drops what the one before
// read, and a stopped one hands out nothing.
TEST(MessageReadAhead, StartsAgainOnAnotherListingAndStops) {
  ScriptedReads reads;
  const auto first = Listing(40);
  std::vector<Nid> second;
  for (int i = 0; i < 40; ++i) second.push_back(static_cast<Nid>(100 + 39 - i));  // backwards
  MessageReadAhead ahead(reads.reader());
  EXPECT_FALSE(ahead.active());
  EXPECT_FALSE(ahead.Info(first[0])) << "not started";
  ahead.Start(Shared(first), 0, kUse);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(ahead.TakeContent(first[i], kUse));
  ahead.Start(Shared(second), 0, kUse);
  for (int i = 0; i < 40; ++i) {
    const auto content = ahead.TakeContent(second[i], kUse);
    ASSERT_TRUE(content) << i;
    EXPECT_EQ(SubjectOf(*content), Subject(39 - i));
  }
  ahead.Start(Shared(first), 10, kUse);
  EXPECT_EQ(ahead.next(), std::optional<std::size_t>(10));
  ahead.Stop();
  EXPECT_FALSE(ahead.active());
  EXPECT_FALSE(ahead.next());
  EXPECT_FALSE(ahead.Info(first[10]));
  EXPECT_FALSE(ahead.TakeContent(first[10], kUse));
}

TEST(MessageReadAhead, ReadsNoFurtherAheadThanItsDepthAndBytes) {
  struct Case {
    std::size_t padding;
    int most_ahead;
  };
  const std::size_t big = MessageReadAhead::kBytes / 4;
  for (const Case& c : {Case{0, static_cast<int>(MessageReadAhead::kDepth)}, Case{big, 4}}) {
    SCOPED_TRACE(c.padding);
    ScriptedReads reads(c.padding);
    const auto listing = Listing(100);
    MessageReadAhead ahead(reads.reader());
    ahead.Start(Shared(listing), 0, kUse);
    // Each thread may have begun one more before the bytes were known.
    EXPECT_GE(reads.ReadsWhenStalled(), c.most_ahead);
    EXPECT_LT(reads.ReadsWhenStalled(), c.most_ahead + MessageReadAhead::kThreads);
    for (int i = 0; i < c.most_ahead; ++i) ASSERT_TRUE(ahead.TakeContent(listing[i], kUse));
    EXPECT_LT(reads.ReadsWhenStalled(), 2 * c.most_ahead + MessageReadAhead::kThreads);
  }
}

TEST(MessageReadAhead, ADamagedMessageFailsAtItsTurnAndTheNextFollows) {
  const auto listing = Listing(10);
  ScriptedReads reads(0, listing[4]);
  MessageReadAhead ahead(reads.reader());
  ahead.Start(Shared(listing), 0, kUse);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(ahead.TakeContent(listing[i], kUse));
  EXPECT_THROW(ahead.Info(listing[4]), Error);
  EXPECT_THROW(ahead.TakeContent(listing[4], kUse), Error);
  EXPECT_EQ(SubjectOf(*ahead.TakeContent(listing[5], kUse)), Subject(5));
}

// A store read ahead by the copies of the wizard's kind: the facts of each
// message, then the copy of some, other reads between.
class CopyDownAFolder : public testing::TestWithParam<Format> {
 protected:
  static constexpr int kMessages = 60;

  void SetUp() override {
    auto source =
        Store::Create(source_path(), {Format::kUnicode, Encryption::kCompressible, u"Source", u""});
    inbox_ = source->AddFolder(source->root_folder(), u"Inbox", u"IPF.Note");
    other_ = source->AddFolder(source->root_folder(), u"Other", u"IPF.Note");
    std::vector<MessageContent> messages;
    for (int i = 0; i < kMessages; ++i) messages.push_back(SubjectMessage(i, i % 5 ? 0 : 9000));
    source->WriteMessages(inbox_, std::move(messages));
    std::vector<MessageContent> other;
    other.push_back(SubjectMessage(1000));
    source->WriteMessages(other_, std::move(other));
    source->Publish();
  }

  std::unique_ptr<Store> CreateCopy() {
    return Store::Create(copy_path(), {GetParam(), Encryption::kCompressible, u"Copy", u""});
  }

  // The subjects of the copy's messages, in order.
  std::vector<std::u16string> CopiedSubjects() {
    EXPECT_EQ(CheckFile(copy_path()), std::vector<std::string>{});
    const auto copy = Store::Open(copy_path());
    std::vector<std::u16string> subjects;
    for (Nid message : copy->Messages(copy->root_folder()))
      subjects.push_back(SubjectOf(copy->ReadMessage(message)));
    return subjects;
  }

  std::filesystem::path source_path() const { return work_.path() / "source.pst"; }
  std::filesystem::path copy_path() const { return work_.path() / "copy.pst"; }

  Nid inbox_ = 0;
  Nid other_ = 0;

 private:
  testing_support::TempDir work_;
};

TEST_P(CopyDownAFolder, CopiesWhatIsAskedForWithOtherReadsBetween) {
  const auto source = Store::Open(source_path());
  const auto messages = source->Messages(inbox_);
  std::vector<std::u16string> expected;
  {
    auto copy = CreateCopy();
    auto copy_one = [&](int i) {
      copy->CopyMessage(*source, messages[i], copy->root_folder());
      expected.push_back(Subject(i));
    };
    for (int i = 0; i < kMessages; ++i) {
      ASSERT_EQ(source->ReadMessageInfo(messages[i]).subject, Subject(i));
      if (i % 7 == 3) continue;  // filtered out
      copy_one(i);
      if (i % 10 == 0) {
        EXPECT_EQ(source->ReadFolder(other_).item_count, 1u);
        EXPECT_EQ(SubjectOf(source->ReadMessage(messages[kMessages - 1 - i])),
                  Subject(kMessages - 1 - i));
      }
      if (i == 30) copy_one(2);  // back up the listing
    }
    copy->Publish();
  }
  EXPECT_EQ(CopiedSubjects(), expected);
}

// The date-range split's passes: the first reads every message's facts and
// copies a run of them; the later ones copy their runs only.
TEST_P(CopyDownAFolder, CopiesRunsBetweenMessagesPassedOver) {
  const auto source = Store::Open(source_path());
  const auto messages = source->Messages(inbox_);
  std::vector<std::u16string> expected;
  {
    auto copy = CreateCopy();
    for (int first : {5, 40, 20}) {
      for (int i = 0; i < kMessages; ++i) {
        const bool in_run = i >= first && i < first + 12;
        const bool first_pass = first == 5;
        if (!in_run && !first_pass) continue;
        ASSERT_EQ(source->ReadMessageInfo(messages[i]).subject, Subject(i));
        if (!in_run) continue;
        copy->CopyMessage(*source, messages[i], copy->root_folder());
        expected.push_back(Subject(i));
      }
    }
    copy->Publish();
  }
  EXPECT_EQ(CopiedSubjects(), expected);
}

// The wizard's copies keep their source's read and sent states; a message
// without flags gets them from the copy's edits alone, built ahead or not.
TEST_P(CopyDownAFolder, EditsReachEveryMessage) {
  const auto source = Store::Open(source_path());
  const auto messages = source->Messages(inbox_);
  auto copy = CreateCopy();
  for (int i = 0; i < kMessages; ++i) {
    MessageEdits edits;
    edits.read = i % 2 == 0;
    edits.sent = i % 3 == 0;
    const Nid copied = copy->CopyMessage(*source, messages[i], copy->root_folder(), edits);
    EXPECT_EQ(copy->ReadMessageInfo(copied).flags, (i % 2 == 0 ? 0x1 : 0) | (i % 3 == 0 ? 0 : 0x8))
        << i;
  }
}

TEST_P(CopyDownAFolder, AMessageThatCannotBeReadCostsItselfAlone) {
  const Nid lost = [&] {
    const auto source = Store::Open(source_path());
    return source->Messages(inbox_)[20];
  }();
  {
    auto database = ndb::Database::Open(source_path());
    database->DeleteNode(lost);  // its row stays in the contents table
    database->Commit();
  }
  const auto source = Store::Open(source_path());
  std::vector<std::u16string> expected;
  {
    auto copy = CreateCopy();
    const auto messages = source->Messages(inbox_);
    for (int i = 0; i < kMessages; ++i) {
      if (messages[i] == lost) {
        EXPECT_THROW(copy->CopyMessage(*source, messages[i], copy->root_folder()), Error);
        continue;
      }
      copy->CopyMessage(*source, messages[i], copy->root_folder());
      expected.push_back(Subject(i));
    }
    copy->Publish();
  }
  EXPECT_EQ(expected.size(), static_cast<std::size_t>(kMessages - 1));
  EXPECT_EQ(CopiedSubjects(), expected);
}

// Named properties at every depth of a message: the copy's map gets the
// names as messages bring them, here and there a new one deep inside.
class NamesAtEveryDepth : public testing::Test {
 protected:
  static constexpr int kMessages = 50;

  static Property Named(std::uint32_t number, std::string_view value) {
    PropertyName name;
    name.guid[0] = std::byte{0x42};
    name.number = number;
    const auto* bytes = reinterpret_cast<const std::byte*>(value.data());
    return {0x80000102, {bytes, bytes + value.size()}, name};
  }

  static MessageContent Message(int i) {
    const std::string tag = std::to_string(i);
    MessageContent message = SubjectMessage(i);
    message.properties.push_back(Named(i % 3, "top " + tag));
    if (i == 35) message.properties.push_back(Named(99, "late"));
    message.recipients.push_back(
        {{0x3001001F, Utf16(u"someone"), {}}, Named(100 + i % 2, "recipient " + tag)});
    AttachmentContent attachment;
    attachment.properties = {{0x3707001F, Utf16(u"a.txt"), {}},
                             Named(200 + i / 10, "attachment " + tag)};
    if (i % 4 == 0) {
      constexpr std::byte kEmbeddedMethod[] = {std::byte{5}, {}, {}, {}};
      attachment.properties.push_back(
          {0x37050003, {std::begin(kEmbeddedMethod), std::end(kEmbeddedMethod)}, {}});
      attachment.embedded = std::make_unique<MessageContent>(SubjectMessage(1000 + i));
      attachment.embedded->properties.push_back(Named(300 + i / 13, "embedded " + tag));
    }
    message.attachments.push_back(std::move(attachment));
    return message;
  }

  // Each named property's place, name and value.
  using NamedValues = std::set<std::tuple<std::string, PropertyName, std::vector<std::byte>>>;
  static void Collect(const MessageContent& message, const std::string& place, NamedValues& out) {
    const auto add = [&](const std::vector<Property>& properties, const std::string& where) {
      for (const Property& property : properties)
        if (property.name) out.insert({where, *property.name, property.value});
    };
    add(message.properties, place);
    for (const auto& row : message.recipients) add(row, place + "/recipient");
    for (const AttachmentContent& attachment : message.attachments) {
      add(attachment.properties, place + "/attachment");
      if (attachment.embedded) Collect(*attachment.embedded, place + "/embedded", out);
    }
  }
  static NamedValues NamedValuesOf(const MessageContent& message) {
    NamedValues values;
    Collect(message, "", values);
    return values;
  }

  testing_support::TempDir work_;
};

TEST_F(NamesAtEveryDepth, CopiesEveryNameWithItsValue) {
  const auto source_path = work_.path() / "source.pst";
  Nid inbox = 0;
  {
    auto source =
        Store::Create(source_path, {Format::kUnicode, Encryption::kCompressible, u"Source", u""});
    inbox = source->AddFolder(source->root_folder(), u"Inbox", u"IPF.Note");
    std::vector<MessageContent> messages;
    for (int i = 0; i < kMessages; ++i) messages.push_back(Message(i));
    source->WriteMessages(inbox, std::move(messages));
    source->Publish();
  }
  const auto source = Store::Open(source_path);
  const auto messages = source->Messages(inbox);
  ASSERT_EQ(messages.size(), static_cast<std::size_t>(kMessages));
  for (Format format : {Format::kUnicode, Format::kAnsi}) {
    SCOPED_TRACE(format == Format::kUnicode ? "Unicode" : "ANSI");
    const auto copy_path = work_.path() / "copy.pst";
    std::vector<Nid> copies;
    {
      auto copy = Store::Create(copy_path, {format, Encryption::kNone, u"Copy", u""});
      for (Nid message : messages)
        copies.push_back(copy->CopyMessage(*source, message, copy->root_folder()));
      copy->Publish();
    }
    EXPECT_EQ(CheckFile(copy_path), std::vector<std::string>{});
    const auto copy = Store::Open(copy_path);
    for (int i = 0; i < kMessages; ++i) {
      const NamedValues expected = NamedValuesOf(source->ReadMessage(messages[i]));
      ASSERT_EQ(expected, NamedValuesOf(Message(i))) << i;  // the source keeps them
      EXPECT_EQ(NamedValuesOf(copy->ReadMessage(copies[i])), expected) << i;
    }
    std::filesystem::remove(copy_path);
  }
}

INSTANTIATE_TEST_SUITE_P(AsStoredAndDecoded, CopyDownAFolder,
                         testing::Values(Format::kUnicode, Format::kAnsi), [](const auto& info) {
                           return info.param == Format::kUnicode ? "Unicode" : "Ansi";
                         });

}  // namespace
}  // namespace pst
