// Reading a store's messages for a copy: whatever the order of the reads, in
// order down a folder (read ahead), out of it or across folders, each read
// gives that message's own facts and content.

#include "pst/messaging/copy_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pst/messaging/node_ids.h"
#include "pst/messaging/node_io.h"
#include "support/property_bytes.h"
#include "support/test_paths.h"

namespace pst::messaging {
namespace {

// Id 0x0037 with type 0x001F, a UTF-16 string, so SubjectOf reads the value two bytes at a time.
constexpr std::uint32_t kSubjectTag = 0x0037001F;
constexpr int kMessages = 40;

// The folder letter and the decimal index, widened one char at a time; ('B', 12) gives u"B12".
// Each message's subject is distinct, so a read that returns another message's content fails the
// comparison.
std::u16string Subject(char folder, int i) {
  const std::string text = folder + std::to_string(i);
  return std::u16string(text.begin(), text.end());
}

// Takes the first subject property and joins each byte pair low byte first; an odd trailing byte
// is dropped, and a message with no subject gives an empty string.
std::u16string SubjectOf(const MessageContent& content) {
  for (const Property& property : content.properties) {
    if (property.tag != kSubjectTag) continue;
    std::u16string text;
    for (std::size_t i = 0; i + 1 < property.value.size(); i += 2)
      text.push_back(static_cast<char16_t>(std::to_integer<int>(property.value[i]) |
                                           std::to_integer<int>(property.value[i + 1]) << 8));
    return text;
  }
  return {};
}

// Two folders, A and B, of kMessages each, subjects A0... and B0...
class CopyReading : public testing::Test {
 protected:
  // The store closes at the end of SetUp, leaving the file for the test to open by path; listings_
  // keeps each folder's message ids in listing order so steps can name messages by position.
  void SetUp() override {
    auto store = Store::Create(path(), {Format::kUnicode, Encryption::kCompressible, u"S", u""});
    for (char folder : {'A', 'B'}) {
      const Nid nid = store->AddFolder(store->root_folder(), std::u16string(1, folder), u"");
      std::vector<MessageContent> contents(kMessages);
      for (int i = 0; i < kMessages; ++i)
        contents[i].properties.push_back(
            {kSubjectTag, testing_support::Utf16Bytes(Subject(folder, i)), {}});
      store->WriteMessages(nid, std::move(contents));
      store->Flush();
      listings_.push_back(store->Messages(nid));
    }
  }
  std::filesystem::path path() const { return dir_.path() / "source.pst"; }

  testing_support::TempDir dir_;
  std::vector<std::vector<Nid>> listings_;  // of A and B
};

TEST_F(CopyReading, GivesEachMessageItsOwnWhateverTheOrderOfTheReads) {
  enum class Read { kFacts, kContent, kFactsThenContent };
  struct Step {
    char folder;
    int message;
  };
  // Steps from first up to, or with a negative step down to, end, which is left out; down('A', 39,
  // -1, -1) gives A39 to A0.
  auto down = [](char folder, int first, int end, int step = 1) {
    std::vector<Step> steps;
    for (int i = first; step > 0 ? i < end : i > end; i += step) steps.push_back({folder, i});
    return steps;
  };
  auto joined = [](std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  std::vector<Step> twice;
  // Each A message read twice in a row; across alternates A0, B0, A1, B1 and so on, switching
  // folder on every read.
  for (int i = 0; i < kMessages; ++i) twice.insert(twice.end(), {{'A', i}, {'A', i}});
  std::vector<Step> across;
  for (int i = 0; i < kMessages; ++i) across.insert(across.end(), {{'A', i}, {'B', i}});
  struct Row {
    const char* name;
    std::vector<Step> steps;
    Read read;
  };
  const Row kRows[] = {
      {"down a folder, facts then content", down('A', 0, kMessages), Read::kFactsThenContent},
      {"down a folder, content", down('A', 0, kMessages), Read::kContent},
      {"down a folder, facts", down('A', 0, kMessages), Read::kFacts},
      {"passing every other over", down('A', 0, kMessages, 2), Read::kFactsThenContent},
      {"backwards", down('A', kMessages - 1, -1, -1), Read::kContent},
      {"back to the start halfway", joined(down('A', 0, 20), down('A', 0, kMessages)),
       Read::kContent},
      {"into another folder halfway", joined(down('A', 0, 20), down('B', 0, kMessages)),
       Read::kFactsThenContent},
      {"each message twice", twice, Read::kContent},
      {"two folders in turn", across, Read::kFactsThenContent},
  };
  const auto database = ndb::Database::Open(path());
  // The name-to-id map is read once and shared by every reader below.
  const NameIdMap names =
      NameIdMap::Read(ltp::PropertyContext(*DatabaseNode::Open(*database, kNameToIdMapNid)));
  const ContentUse use{true, Encryption::kCompressible, nullptr, nullptr};
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    // A new reader per row, so what one row read ahead cannot be handed to the next.
    CopyReader reader(*database, names, kDefaultCodePage);
    for (const Step& step : row.steps) {
      // 'A' maps to listing 0 and 'B' to listing 1.
      const Nid nid = listings_[step.folder - 'A'][step.message];
      const std::u16string subject = Subject(step.folder, step.message);
      // With kContent no facts are read first, so content reads go straight to the reader.
      if (row.read != Read::kContent) {
        ASSERT_EQ(reader.ReadInfo(nid).subject, subject);
      }
      if (row.read == Read::kFacts) continue;
      // std::get throws if ReadFor gave anything but content, failing the test. ReadContent then
      // reads the same message again, so a message already handed out must still come back as
      // itself.
      ASSERT_EQ(SubjectOf(std::get<MessageContent>(reader.ReadFor(nid, use))), subject);
      ASSERT_EQ(SubjectOf(reader.ReadContent(nid, false)), subject);
    }
  }
}

}  // namespace
}  // namespace pst::messaging
