// One file per selected folder, run against the mailbox fixture store
// (support/fixture_catalog.h: Inbox 6, Sent Items 5, Contacts 1, and Inbox's
// subfolder SubInbox empty).

#include "engines/separate_folder_split.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <system_error>

#include "engines/output_options.h"
#include "made_store.h"
#include "pst/messaging/messaging.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/fixture_catalog.h"
#include "support/pffexport_reading.h"
#include "support/pffinfo_reading.h"
#include "support/readpst_reading.h"

namespace {

namespace fs = std::filesystem;
using engines_test::FolderFacts;
using engines_test::MakeStore;
using engines_test::ReadFolders;
using testing_support::FolderItemCounts;

// The messages of a store's visible folder tree.
int MessagesBelow(const pst::Store& store) {
  int messages = 0;
  std::vector<pst::Nid> folders{store.root_folder()};
  for (std::size_t i = 0; i < folders.size(); ++i) {
    messages += static_cast<int>(store.Messages(folders[i]).size());
    for (pst::Nid sub : store.Subfolders(folders[i])) folders.push_back(sub);
  }
  return messages;
}

class SeparateFolderEngine : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    UseFixture(testing_support::kMailbox);
  }
};

TEST_F(SeparateFolderEngine, WritesOneFileNamedAfterEachFolder) {
  const QStringList listed =
      RunEngine(engines::SplitSeparateFolders,
                Options(SourceFolders({"Inbox", "Sent Items", "Contacts"}), "pw",
                        PstStoreFormat::Unicode, engines::kEncryptionCompressible));

  struct Expected {
    const char* file;
    const char* display_name;
    FolderItemCounts counts;
  };
  const Expected files[] = {{"Inbox.pst", "INBOX.PST", {{"Inbox", 6}}},
                            {"Sent Items.pst", "SENT ITEMS.PST", {{"Sent Items", 5}}},
                            {"Contacts.pst", "CONTACTS.PST", {{"Contacts", 1}}}};
  QStringList expected_list;
  std::vector<std::string> expected_profile;
  for (const Expected& expected : files) {
    SCOPED_TRACE(expected.file);
    const fs::path file = output_dir() / expected.file;
    expected_list.append(QString::fromStdString(file.string()));
    expected_profile.push_back(file.string());
    EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), expected.counts);
    EXPECT_EQ(testing_support::StoreNameByReadpst(file), expected.display_name);
    EXPECT_EQ(testing_support::FoldersWithItemsByReadpst(file),
              std::set<std::string>{expected.counts.begin()->first});
    const testing_support::PffInfo info = testing_support::ReadPffInfo(file);
    EXPECT_EQ(info.file_type, "64-bit");
    EXPECT_EQ(info.encryption, "compressible");
    EXPECT_EQ(info.password_checksum, "0xe15e9d69");  // zlib: crc32(b"pw", ~0) ^ ~0
  }
  EXPECT_EQ(listed, expected_list);
  EXPECT_EQ(ProfileStores(), expected_profile);
  EXPECT_TRUE(SourceUnchanged());
}

TEST_F(SeparateFolderEngine, EmptyFolderStillGetsItsListedFile) {
  const QStringList listed = RunEngine(engines::SplitSeparateFolders,
                                       Options(SourceFolders({"Inbox\\SubInbox"}), "",
                                               PstStoreFormat::Unicode, engines::kEncryptionNone));
  const fs::path file = output_dir() / "SubInbox.pst";
  EXPECT_EQ(listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(file), FolderItemCounts{});
}

// Folder names come from the source file: a name that is a path or a parent
// reference must not put a file outside the job's folder.
TEST_F(SeparateFolderEngine, FolderNamesNeverLeaveTheOutputFolder) {
  const fs::path source = temp_.path() / "names.pst";
  {
    const auto fixture = pst::Store::Open(testing_support::FixturePath("attach_and_inline"));
    // The fixture holds one message, in a folder below the top.
    pst::Nid message = 0;
    for (pst::Nid folder : fixture->Subfolders(fixture->root_folder()))
      for (pst::Nid found : fixture->Messages(folder)) message = found;
    ASSERT_NE(message, 0u);
    const auto store = pst::Store::Create(source, {.display_name = u"Names"});
    for (const char16_t* name : {u"..", u"../escape", u"a/b", u"."}) {
      const pst::Nid folder = store->AddFolder(store->root_folder(), name, u"IPF.Note");
      store->CopyMessage(*fixture, message, folder);
    }
  }
  UseSourceFile(source);

  const QStringList listed = RunEngine(engines::SplitSeparateFolders,
                                       Options(SourceFolders({"..", "../escape", "a/b", "."}), "",
                                               PstStoreFormat::Unicode, engines::kEncryptionNone));

  QStringList expected;
  for (const char* file : {"__.pst", ".._escape.pst", "a_b.pst", "_.pst"}) {
    SCOPED_TRACE(file);
    expected.append(QString::fromStdString((output_dir() / file).string()));
    // pffexport cannot name its export folders "." or "..": the engine's own reader counts.
    EXPECT_EQ(MessagesBelow(*pst::Store::Open(output_dir() / file)), 1);
  }
  EXPECT_EQ(listed, expected);
  std::vector<fs::path> written;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(temp_.path()))
    if (entry.path().extension() == ".pst") written.push_back(entry.path());
  EXPECT_EQ(written.size(), 6u) << "the two sources and the four new files, nothing elsewhere";
}

// Two selected folders of one name share one file: the second opens the file
// the first made and adds its own chain of folders and items.
TEST_F(SeparateFolderEngine, FoldersOfOneNameShareOneFile) {
  const fs::path source = temp_.path() / "two inboxes.pst";
  MakeStore(source, u"Two",
            {{"A"}, {"A/Inbox", u"IPF.Note", 2}, {"B"}, {"B/Inbox", u"IPF.Note", 1}});
  UseSourceFile(source);

  const QStringList listed = RunEngine(engines::SplitSeparateFolders,
                                       Options(SourceFolders({"A\\Inbox", "B\\Inbox"}), "",
                                               PstStoreFormat::Unicode, engines::kEncryptionNone));

  const fs::path file = output_dir() / "Inbox.pst";
  const QString path = QString::fromStdString(file.string());
  EXPECT_EQ(listed, (QStringList{path, path}));
  const std::map<std::string, FolderFacts> expected{{"A", {u"IPF.Note", 0}},
                                                    {"A/Inbox", {u"IPF.Note", 2}},
                                                    {"B", {u"IPF.Note", 0}},
                                                    {"B/Inbox", {u"IPF.Note", 1}}};
  EXPECT_EQ(ReadFolders(file), expected);
  const std::vector<std::string> profile = ProfileStores();
  ASSERT_FALSE(profile.empty());
  for (const std::string& attached : profile) EXPECT_EQ(attached, file.string());
  EXPECT_TRUE(SourceUnchanged());
}

// A folder whose file cannot be made is passed over and the job goes on: the
// other folders get their files, listed and attached; the folder passed over
// is told once, at the end, with its reason, and its items count as lost.
struct PassOverCase {
  const char* name;
  std::string blocked_folder;  // the middle of three selected folders, holding 1 item
  bool directory_in_the_way;   // else the name itself is too long for a file
};

void PrintTo(const PassOverCase& row, std::ostream* out) { *out << row.name; }

const PassOverCase kPassOverCases[] = {
    {"DirectoryWhereTheFileWouldGo", "Sent Items", true},
    {"FolderNameTooLongForAFileName", std::string(300, 'n'), false},
};

class PassedOverFolder : public SeparateFolderEngine,
                         public testing::WithParamInterface<PassOverCase> {};

TEST_P(PassedOverFolder, IsToldAtTheEndWhileTheOthersGetTheirFiles) {
  const PassOverCase& row = GetParam();
  const fs::path source = temp_.path() / "three.pst";
  MakeStore(source, u"Three",
            {{"Inbox", u"IPF.Note", 2},
             {row.blocked_folder, u"IPF.Note", 1},
             {"Contacts", u"IPF.Note", 3}});
  UseSourceFile(source);
  fs::create_directories(output_dir());
  const fs::path blocked = output_dir() / (row.blocked_folder + ".pst");
  if (row.directory_in_the_way) fs::create_directory(blocked);

  const QString blocked_path = SourceFolders({QString::fromStdString(row.blocked_folder)})[0];
  const QStringList listed = RunEngine(
      engines::SplitSeparateFolders,
      Options(SourceFolders({"Inbox", QString::fromStdString(row.blocked_folder), "Contacts"}), "",
              PstStoreFormat::Unicode, engines::kEncryptionNone));

  const fs::path inbox = output_dir() / "Inbox.pst";
  const fs::path contacts = output_dir() / "Contacts.pst";
  EXPECT_EQ(listed, (QStringList{QString::fromStdString(inbox.string()),
                                 QString::fromStdString(contacts.string())}));
  EXPECT_EQ(ReadFolders(inbox).at("Inbox").messages, 2);
  EXPECT_EQ(ReadFolders(contacts).at("Contacts").messages, 3);
  EXPECT_EQ(ProfileStores(), (std::vector<std::string>{inbox.string(), contacts.string()}));
  std::error_code unreadable;  // a name too long cannot even be looked at
  EXPECT_EQ(fs::is_directory(blocked, unreadable), row.directory_in_the_way);
  ASSERT_EQ(page_.shown.size(), 2) << page_.shown.join('\n').toStdString();
  EXPECT_TRUE(page_.shown[0].contains(blocked_path + ": ")) << page_.shown[0].toStdString();
  EXPECT_TRUE(page_.shown[0].contains("1 item(s) were not copied")) << page_.shown[0].toStdString();
  EXPECT_EQ(page_.shown[1], RecordingJobPage::kResultsShown);
  EXPECT_FALSE(page_.outcome.failed);
  EXPECT_EQ(page_.outcome.copied, 5);
  EXPECT_EQ(page_.outcome.selected, 6);
  EXPECT_EQ(page_.outcome.lost, 1);
  EXPECT_TRUE(SourceUnchanged());
}

INSTANTIATE_TEST_SUITE_P(Engines, PassedOverFolder, testing::ValuesIn(kPassOverCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stop while the second of three folders is copied: its message under way is
// finished and its file closed, attached and listed; the third is never begun.
TEST_F(SeparateFolderEngine, StopDuringTheSecondOfThreeFolders) {
  int statuses = 0;
  page_.on_status = [&](engines::ProgressLine line, const QString&) {
    if (line == engines::ProgressLine::kItem && ++statuses == 7)
      page_.running = false;  // Inbox holds 6: the first of Sent Items
  };
  const QStringList listed = RunEngine(
      engines::SplitSeparateFolders, Options(SourceFolders({"Inbox", "Sent Items", "Contacts"}), "",
                                             PstStoreFormat::Unicode, engines::kEncryptionNone));

  const fs::path inbox = output_dir() / "Inbox.pst";
  const fs::path sent = output_dir() / "Sent Items.pst";
  EXPECT_EQ(listed, (QStringList{QString::fromStdString(inbox.string()),
                                 QString::fromStdString(sent.string())}));
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(inbox), (FolderItemCounts{{"Inbox", 6}}));
  EXPECT_EQ(testing_support::ItemsPerFolderByPffExport(sent),
            (FolderItemCounts{{"Sent Items", 1}}));
  EXPECT_FALSE(fs::exists(output_dir() / "Contacts.pst"));
  EXPECT_EQ(ProfileStores(), (std::vector<std::string>{inbox.string(), sent.string()}));
  EXPECT_EQ(statuses, 7);
}

}  // namespace
