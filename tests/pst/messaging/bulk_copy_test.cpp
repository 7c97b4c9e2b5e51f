// A copied message's bulk (attachment data, HTML, RTF and text bodies, at any
// embedding depth) reads back as in its source, whether the new file takes
// the source's blocks as stored or they are decoded and written anew; and a
// source block found damaged only as it is copied costs its message alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "pst/messaging/messaging.h"
#include "support/file_bytes.h"
#include "support/file_kind.h"
#include "support/test_paths.h"

namespace pst {
namespace {

// Bytes no other seed repeats anywhere: a block is found by them.
std::vector<std::byte> Bytes(std::size_t size, std::uint32_t seed) {
  std::vector<std::byte> bytes(size);
  std::uint64_t state = seed * 0x9E3779B97F4A7C15u + 1;
  for (std::byte& b : bytes) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    b = std::byte(state >> 56);
  }
  return bytes;
}

Property Binary(std::uint16_t id, std::size_t size, std::uint32_t seed) {
  return {(std::uint32_t{id} << 16) | 0x0102, Bytes(size, seed), {}};
}

Property Text(std::uint16_t id, std::uint16_t type, std::size_t size, std::uint32_t seed) {
  std::vector<std::byte> bytes = Bytes(size, seed);
  for (std::byte& b : bytes) b = std::byte('a' + std::to_integer<int>(b) % 26);
  return {(std::uint32_t{id} << 16) | type, std::move(bytes), {}};
}

Property Int32(std::uint16_t id, std::uint32_t value) {
  std::vector<std::byte> bytes(4);
  for (int i = 0; i < 4; ++i) bytes[i] = std::byte(value >> (8 * i));
  return {(std::uint32_t{id} << 16) | 0x0003, std::move(bytes), {}};
}

AttachmentContent FileAttachment(std::size_t size, std::uint32_t seed) {
  AttachmentContent attachment;
  attachment.properties = {Int32(0x3705, 1), Binary(0x3701, size, seed)};
  return attachment;
}

// An OLE object's storage (method 6).
AttachmentContent ObjectAttachment(std::size_t size, std::uint32_t seed) {
  AttachmentContent attachment;
  attachment.properties = {Int32(0x3705, 6)};
  attachment.object_bytes = Bytes(size, seed);
  return attachment;
}

// Text, HTML and RTF bodies beside attachments of one block, several blocks
// and more than an XBLOCK holds, a value just too large for a table row and
// one just small enough, and an attached message with bulk of its own.
MessageContent BulkyMessage(std::uint32_t seed) {
  MessageContent message;
  message.properties = {Text(0x1000, 0x001F, 30'000, seed), Binary(0x1013, 20'000, seed + 1),
                        Binary(0x1009, 9'000, seed + 2), Binary(0x6701, 4'097, seed + 3),
                        Binary(0x6702, 4'096, seed + 4)};
  message.attachments.push_back(FileAttachment(5'000, seed + 5));
  message.attachments.push_back(FileAttachment(70'000, seed + 6));
  message.attachments.push_back(FileAttachment(9'000'000, seed + 7));
  auto embedded = std::make_unique<MessageContent>();
  embedded->properties = {Binary(0x1013, 12'000, seed + 8), Text(0x1000, 0x001E, 7'000, seed + 9)};
  embedded->attachments.push_back(FileAttachment(30'000, seed + 10));
  AttachmentContent holder;
  holder.properties = {Int32(0x3705, 5)};
  holder.embedded = std::move(embedded);
  message.attachments.push_back(std::move(holder));
  return message;
}

std::vector<Property> Bulk(const std::vector<Property>& properties) {
  std::vector<Property> bulk;
  for (const Property& property : properties)
    if (property.value.size() > 1000) bulk.push_back(property);
  return bulk;
}

void ExpectSameBulk(const std::vector<Property>& copy, const std::vector<Property>& source) {
  const auto copied = Bulk(copy);
  const auto original = Bulk(source);
  ASSERT_EQ(copied.size(), original.size());
  for (std::size_t i = 0; i < original.size(); ++i) {
    EXPECT_EQ(copied[i].tag, original[i].tag);
    EXPECT_TRUE(copied[i].value == original[i].value) << std::hex << original[i].tag;
  }
}

void ExpectSameBulk(const MessageContent& copy, const MessageContent& source) {
  ExpectSameBulk(copy.properties, source.properties);
  ASSERT_EQ(copy.attachments.size(), source.attachments.size());
  for (std::size_t a = 0; a < source.attachments.size(); ++a) {
    SCOPED_TRACE(a);
    ExpectSameBulk(copy.attachments[a].properties, source.attachments[a].properties);
    EXPECT_TRUE(copy.attachments[a].object_bytes == source.attachments[a].object_bytes);
    ASSERT_EQ(!copy.attachments[a].embedded, !source.attachments[a].embedded);
    if (source.attachments[a].embedded)
      ExpectSameBulk(*copy.attachments[a].embedded, *source.attachments[a].embedded);
  }
}

using testing_support::FileKind;

constexpr FileKind kTargets[] = {
    {"SameFormatAndEncryption", Format::kUnicode, Encryption::kCompressible},
    {"NoEncryption", Format::kUnicode, Encryption::kNone},
    {"HighEncryption", Format::kUnicode, Encryption::kHigh},
    {"Ansi", Format::kAnsi, Encryption::kCompressible},
};

class BulkCopy : public testing::TestWithParam<FileKind> {
 protected:
  // A source of the target's own kind (blocks taken as stored where it can)
  // or of another (decoded and written anew), holding `messages`.
  std::filesystem::path WriteSource(Format format, Encryption encryption,
                                    std::vector<MessageContent> messages) {
    const auto path = work_.path() / ("source" + std::to_string(++sources_) + ".pst");
    auto source = Store::Create(path, {format, encryption, u"Source", u""});
    source->WriteMessages(source->root_folder(), std::move(messages));
    source->Publish();
    return path;
  }
  std::unique_ptr<Store> CreateCopy() {
    std::filesystem::remove(copy_path());
    return Store::Create(copy_path(), {GetParam().format, GetParam().encryption, u"Copy", u""});
  }
  std::filesystem::path copy_path() const { return work_.path() / "copy.pst"; }

  testing_support::TempDir work_;
  int sources_ = 0;
};

TEST_P(BulkCopy, ReadsBackAsItsSource) {
  for (const Encryption source_encryption : {GetParam().encryption, Encryption::kCompressible}) {
    SCOPED_TRACE(static_cast<int>(source_encryption));
    std::vector<MessageContent> messages;
    messages.push_back(BulkyMessage(1));
    const auto source_path = WriteSource(GetParam().format, source_encryption, std::move(messages));
    const auto source = Store::Open(source_path);
    const Nid original = source->Messages(source->root_folder()).front();
    {
      auto copy = CreateCopy();
      copy->CopyMessage(*source, original, copy->root_folder());
      copy->Publish();
    }
    EXPECT_EQ(CheckFile(copy_path()), std::vector<std::string>{});
    const auto copy = Store::Open(copy_path());
    const Nid copied = copy->Messages(copy->root_folder()).front();
    ExpectSameBulk(copy->ReadMessage(copied), source->ReadMessage(original));
  }
}

TEST_P(BulkCopy, OleObjectsReadBackAsTheirSource) {
  MessageContent message;
  message.attachments.push_back(ObjectAttachment(20'000, 1));
  message.attachments.push_back(ObjectAttachment(300, 2));
  std::vector<MessageContent> messages;
  messages.push_back(std::move(message));
  const auto source_path =
      WriteSource(GetParam().format, GetParam().encryption, std::move(messages));
  const auto source = Store::Open(source_path);
  const Nid original = source->Messages(source->root_folder()).front();
  {
    auto copy = CreateCopy();
    copy->CopyMessage(*source, original, copy->root_folder());
    copy->Publish();
  }
  // Not CheckFile: it takes any attachment's object for an attached message.
  const auto copy = Store::Open(copy_path());
  ExpectSameBulk(copy->ReadMessage(copy->Messages(copy->root_folder()).front()),
                 source->ReadMessage(original));
}

INSTANTIATE_TEST_SUITE_P(IntoEachKindOfFile, BulkCopy, testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

// Unencoded files, so that the test finds the block to damage by its bytes.
// A Unicode copy takes the blocks as stored; an ANSI copy decodes them, an
// attachment this large as it writes it.
class BulkCopyOfADamagedSource : public testing::TestWithParam<Format> {};

TEST_P(BulkCopyOfADamagedSource, CostsOnlyTheDamagedMessage) {
  testing_support::TempDir work;
  const auto source_path = work.path() / "source.pst";
  const CreateOptions options{Format::kUnicode, Encryption::kNone, u"Store", u""};
  std::vector<std::byte> damaged_tail;
  {
    auto source = Store::Create(source_path, options);
    std::vector<MessageContent> messages;
    for (std::uint32_t seed : {100u, 200u, 300u}) {
      MessageContent message;
      message.properties = {Binary(0x1013, 6'000, seed)};
      message.attachments.push_back(FileAttachment(5'000'000, seed + 1));
      if (seed == 200) {
        const auto& data = message.attachments[0].properties[1].value;
        damaged_tail.assign(data.end() - 100, data.end());
      }
      messages.push_back(std::move(message));
    }
    source->WriteMessages(source->root_folder(), std::move(messages));
    source->Publish();
  }
  // The second message's attachment, in its last block: read only when its
  // blocks are copied, after the first message was written.
  {
    std::string file = testing_support::ReadFileBytes(source_path);
    const std::string tail(reinterpret_cast<const char*>(damaged_tail.data()), damaged_tail.size());
    const auto at = file.find(tail);
    ASSERT_NE(at, std::string::npos);
    file[at + 50] = static_cast<char>(file[at + 50] ^ 0x5A);
    std::ofstream(source_path, std::ios::binary) << file;
  }
  const auto source = Store::Open(source_path);
  const auto originals = source->Messages(source->root_folder());
  const auto copy_path = work.path() / "copy.pst";
  {
    auto copy = Store::Create(copy_path, {GetParam(), Encryption::kNone, u"Copy", u""});
    copy->CopyMessage(*source, originals[0], copy->root_folder());
    EXPECT_THROW(copy->CopyMessage(*source, originals[1], copy->root_folder()), Error);
    copy->CopyMessage(*source, originals[2], copy->root_folder());
    copy->Publish();
  }
  EXPECT_EQ(CheckFile(copy_path), std::vector<std::string>{});
  const auto copy = Store::Open(copy_path);
  const auto copied = copy->Messages(copy->root_folder());
  ASSERT_EQ(copied.size(), 2u);
  ExpectSameBulk(copy->ReadMessage(copied[0]), source->ReadMessage(originals[0]));
  ExpectSameBulk(copy->ReadMessage(copied[1]), source->ReadMessage(originals[2]));
}

INSTANTIATE_TEST_SUITE_P(AsStoredAndDecoded, BulkCopyOfADamagedSource,
                         testing::Values(Format::kUnicode, Format::kAnsi), [](const auto& info) {
                           return info.param == Format::kUnicode ? "Unicode" : "Ansi";
                         });

}  // namespace
}  // namespace pst
