// A folder filled over many commits: each commit adds rows to the stored
// contents table instead of writing it again, and the file on disk after each
// commit must read as one written at once: every message, in order, for the
// checker, the engine's own reader, pffexport and readpst.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "pst/messaging/messaging.h"
#include "support/pffexport_reading.h"
#include "support/property_bytes.h"
#include "support/readpst_reading.h"
#include "support/test_paths.h"

namespace pst {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using testing_support::Utf16Bytes;

std::string SubjectOf(int index) { return "Message " + std::to_string(index); }

MessageContent Numbered(int index) {
  const std::string subject = SubjectOf(index);
  MessageContent message;
  message.properties = {
      {0x001A001F, Utf16Bytes(u"IPM.Note"), {}},
      {0x0037001F, Utf16Bytes(std::u16string(subject.begin(), subject.end())), {}},
      {0x0E070003, testing_support::Le32Bytes(index % 2), {}}};
  return message;
}

// The subjects of a folder's messages in the order pffexport numbers them,
// which is the order of the folder's contents table.
std::vector<std::string> SubjectsByPffExport(const fs::path& pst, const std::string& folder) {
  TempDir work;
  const auto result = testing_support::RunPffExport(pst, work.path());
  EXPECT_EQ(result.exit_code, 0) << result.err;
  const fs::path folder_dir = work.path() / "export.export" / "Top of Personal Folders" / folder;
  auto item_dir = [&](int item) {
    char name[16];
    std::snprintf(name, sizeof name, "Message%05d", item);
    return folder_dir / name;
  };
  std::vector<std::string> subjects;
  for (int item = 1; fs::exists(item_dir(item)); ++item) {
    std::ifstream headers(item_dir(item) / "OutlookHeaders.txt");
    std::string subject;
    for (std::string line; std::getline(headers, line);)
      if (line.rfind("Subject:", 0) == 0) subject = line.substr(line.find_first_not_of("\t ", 8));
    subjects.push_back(subject);
  }
  return subjects;
}

struct FillCase {
  const char* name;
  Format format;
  int messages;
  int per_commit;
};

constexpr FillCase kFillCases[] = {
    {"Unicode", Format::kUnicode, 1200, 150},
    {"Ansi", Format::kAnsi, 1200, 150},
    {"OneMessagePerCommit", Format::kUnicode, 120, 1},
};

class FolderFilledOverCommits : public testing::TestWithParam<FillCase> {};

TEST_P(FolderFilledOverCommits, ListsEveryMessageInOrder) {
  const FillCase& param = GetParam();
  TempDir work;
  const fs::path path = work.path() / "large.pst";
  std::vector<Nid> written;
  Nid folder = 0;
  {
    auto store = Store::Create(path, {param.format, Encryption::kCompressible, u"Large", u""});
    folder = store->AddFolder(store->root_folder(), u"Inbox", u"IPF.Note");
    store->Publish();
    for (int index = 0; index < param.messages; index += param.per_commit) {
      std::vector<MessageContent> batch;
      for (int i = index; i < std::min(index + param.per_commit, param.messages); ++i)
        batch.push_back(Numbered(i));
      for (Nid nid : store->WriteMessages(folder, std::move(batch))) written.push_back(nid);
      store->Flush();
      // The file as a kill would leave it: the messages so far, and sound.
      if (index == param.per_commit * 3) {
        EXPECT_EQ(CheckFile(path), std::vector<std::string>{});
        EXPECT_EQ(Store::Open(path)->Messages(folder), written);
      }
    }
  }
  EXPECT_EQ(CheckFile(path), std::vector<std::string>{});
  const auto store = Store::Open(path);
  EXPECT_EQ(store->Messages(folder), written);
  EXPECT_EQ(store->ReadFolder(folder).item_count, static_cast<std::uint32_t>(param.messages));

  std::vector<std::string> expected;
  for (int index = 0; index < param.messages; ++index) expected.push_back(SubjectOf(index));
  EXPECT_EQ(SubjectsByPffExport(path, "Inbox"), expected);
  EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(path), std::set<std::string>{"Inbox"});
}

INSTANTIATE_TEST_SUITE_P(Messaging, FolderFilledOverCommits, testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pst
