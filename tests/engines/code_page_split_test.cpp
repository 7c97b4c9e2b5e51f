// Splits on a system whose ANSI code page is 1251: an ANSI archive written in
// Windows-1251 by a Russian user's Outlook keeps its folder and mail, not
// mojibake, in a new Unicode file; a Unicode archive split into an ANSI file
// keeps the Cyrillic that fits the code page, and the user is told which items
// lost text.

#include <cstdlib>
#include <filesystem>

#include "engines/output_options.h"
#include "engines/single_file_split.h"
#include "pst/ltp/text_encoding.h"
#include "pst/messaging/messaging.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/pffexport_reading.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kCyrillic = 1251;
constexpr char16_t kFolder[] = u"Входящие";
constexpr char16_t kSubject[] = u"Re: Привет из Москвы";

// PidTagSubject and PidTagSenderName as 8-bit strings in code page 1251.
pst::Property Text8(std::uint16_t id, std::u16string_view text) {
  return {(std::uint32_t{id} << 16) | 0x001E, pst::ltp::EncodeCodePage(text, kCyrillic).bytes, {}};
}

pst::Property Text16(std::uint16_t id, std::u16string_view text) {
  std::vector<std::byte> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::byte>(c & 0xFF));
    bytes.push_back(static_cast<std::byte>(c >> 8));
  }
  return {(std::uint32_t{id} << 16) | 0x001F, bytes, {}};
}

class CodePageSplit : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    setenv("PSTSPLIT_ANSI_CODEPAGE", "1251", 1);
  }
  void TearDown() override { unsetenv("PSTSPLIT_ANSI_CODEPAGE"); }

  // The source: an archive in `format` whose one folder holds `mails`.
  void UseArchive(pst::Format format, std::u16string_view folder_name,
                  std::vector<pst::MessageContent> mails) {
    const fs::path archive = temp_.path() / "archive.pst";
    {
      auto store =
          pst::Store::Create(archive, {format, pst::Encryption::kNone, u"Archive", u"", kCyrillic});
      const pst::Nid folder = store->AddFolder(store->root_folder(), folder_name, u"IPF.Note");
      store->WriteMessages(folder, std::move(mails));
    }
    UseSourceFile(archive);
  }
};

TEST_F(CodePageSplit, AnsiArchiveIntoUnicodeHoldsTheFolderAndMailAsTheyWere) {
  std::vector<pst::MessageContent> mails(2);
  for (auto& mail : mails)
    mail.properties = {Text8(0x001A, u"IPM.Note"), Text8(0x0037, kSubject),
                       Text8(0x0C1A, u"Иван Петров")};
  UseArchive(pst::Format::kAnsi, kFolder, std::move(mails));
  RunEngine(engines::SplitToSinglePst, Options(SourceFolders({QString::fromUtf16(kFolder)}), "",
                                               PstStoreFormat::Unicode, engines::kEncryptionNone));
  const fs::path file = output_dir() / "SingleFldSplit.pst";
  const auto utf8_folder = QString::fromUtf16(kFolder).toStdString();
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file),
            (testing_support::FolderItemCounts{{utf8_folder, 2}}));
  const auto split = pst::Store::Open(file, {}, kCyrillic);
  const auto folders = split->Subfolders(split->root_folder());
  ASSERT_EQ(folders.size(), 1u);  // empty folders are removed from a split
  const pst::Nid folder = folders.front();
  EXPECT_EQ(split->ReadFolder(folder).name, kFolder);
  for (pst::Nid message : split->Messages(folder))
    EXPECT_EQ(split->ReadMessageInfo(message).subject, kSubject);
  EXPECT_TRUE(SourceUnchanged());
}

// Cyrillic fits the code page, Japanese does not.
TEST_F(CodePageSplit, UnicodeArchiveIntoAnsiReportsTheItemThatLostCharacters) {
  std::vector<pst::MessageContent> mails(2);
  mails[0].properties = {Text16(0x001A, u"IPM.Note"), Text16(0x0037, kSubject)};
  mails[1].properties = {Text16(0x001A, u"IPM.Note"), Text16(0x0037, u"Re: 東京から")};
  UseArchive(pst::Format::kUnicode, u"Inbox", std::move(mails));
  RunEngine(engines::SplitToSinglePst,
            Options(SourceFolders({"Inbox"}), "", PstStoreFormat::Ansi, engines::kEncryptionNone));
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(output_dir() / "SingleFldSplit.pst"),
            (testing_support::FolderItemCounts{{"Inbox", 2}}));
  EXPECT_TRUE(page_.shown.filter("item(s) could not be copied").isEmpty());
  const QStringList told = page_.shown.filter("lost characters");
  ASSERT_EQ(told.size(), 1) << page_.shown.join('\n').toStdString();
  EXPECT_TRUE(told.front().startsWith("1 item(s) lost characters")) << told.front().toStdString();
  EXPECT_TRUE(SourceUnchanged());
}

// A folder name the code page cannot hold is saved with '?' for each such
// character: its items still reach it, and the user is told of it beside
// the item that lost characters too.
TEST_F(CodePageSplit, UnicodeArchiveIntoAnsiReportsTheFolderThatLostCharacters) {
  constexpr char16_t kJapaneseInbox[] = u"受信トレイ";
  std::vector<pst::MessageContent> mails(1);
  mails[0].properties = {Text16(0x001A, u"IPM.Note"), Text16(0x0037, u"Re: 東京から")};
  UseArchive(pst::Format::kUnicode, kJapaneseInbox, std::move(mails));
  RunEngine(engines::SplitToSinglePst, Options(SourceFolders({QString::fromUtf16(kJapaneseInbox)}),
                                               "", PstStoreFormat::Ansi, engines::kEncryptionNone));
  const fs::path file = output_dir() / "SingleFldSplit.pst";
  // pffexport names its folder "_____": '?' cannot stand in its file names.
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file),
            (testing_support::FolderItemCounts{{"_____", 1}}));
  const auto split = pst::Store::Open(file);
  const auto folders = split->Subfolders(split->root_folder());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(split->ReadFolder(folders.front()).name, u"?????");
  EXPECT_TRUE(page_.shown.filter("could not be copied").isEmpty())
      << page_.shown.join('\n').toStdString();
  const QStringList told = page_.shown.filter("lost characters");
  ASSERT_EQ(told.size(), 1) << page_.shown.join('\n').toStdString();
  EXPECT_TRUE(told.front().startsWith("1 folder name(s) and 1 item(s) lost characters"))
      << told.front().toStdString();
  EXPECT_TRUE(SourceUnchanged());
}

}  // namespace
