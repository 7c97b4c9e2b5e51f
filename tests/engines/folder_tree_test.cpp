// The folder tree of a new file, copied from a source the test makes itself:
// the folder classes it gets, merging into folders already there, and Stop.

#include "engines/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "com/apartment.h"
#include "engines/output_options.h"
#include "engines/single_file_split.h"
#include "engines/store_session.h"
#include "made_store.h"
#include "recording_job_page.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/failure_log_capture.h"

namespace {

namespace fs = std::filesystem;
using engines_test::FolderFacts;
using engines_test::MadeFolder;
using engines_test::MakeStore;
using engines_test::ReadFolders;

// A page whose Stop is pressed once it has answered `polls` polls.
class StoppingJobPage : public RecordingJobPage {
 public:
  explicit StoppingJobPage(int polls) : polls_left_(polls) {}
  bool IsRunning() const override { return running && polls_left_-- > 0; }

 private:
  mutable int polls_left_;
};

class FolderTreeCopy : public testing::Test {
 protected:
  // Copies the tree of `source` into `target` (made when it does not exist)
  // through the store component, as the engines do.
  static void CopyTree(const engines::JobPage& page, const fs::path& source,
                       const fs::path& target) {
    com::Initialize();
    {
      engines::StoreSession source_session;
      engines::StoreSession target_session;
      ASSERT_TRUE(source_session.Create());
      ASSERT_TRUE(target_session.Create());
      source_session.OpenPstStore(
          QString::fromStdString(source.string()), com::Variant::I4(PstStoreFormat::KeepSource),
          com::Variant::Missing(), com::Variant::Missing(), com::Variant::Missing());
      target_session.OpenPstStore(QString::fromStdString(target.string()),
                                  com::Variant::I4(PstStoreFormat::Unicode),
                                  engines::Text("Target"), com::Variant::Missing(),
                                  com::Variant::I4(engines::kEncryptionNone));
      RdoFolder source_root = engines::RootFolderOf(*source_session.get());
      RdoFolder target_root = engines::RootFolderOf(*target_session.get());
      engines::CopyFolderTree(page, source_root, target_root);
    }
    com::Uninitialize();
  }

  testing_support::TempDir temp_;
  fs::path source_ = temp_.path() / "source.pst";
  fs::path target_ = temp_.path() / "target.pst";
  RecordingJobPage page_;
};

// Only the six known default message classes, as they are spelled, choose the
// new folder's class; for anything else the component's choice (mail) stands.
TEST_F(FolderTreeCopy, FolderClassFollowsTheKnownDefaultMessageClasses) {
  struct Row {
    const char* folder;
    const char16_t* source_class;
    const char16_t* made_class;
  };
  const Row kRows[] = {
      {"Tasks", u"IPF.Task", u"IPF.Task"},
      {"Mail", u"IPF.Note", u"IPF.Note"},
      {"Calendar", u"IPF.Appointment", u"IPF.Appointment"},
      {"Contacts", u"IPF.Contact", u"IPF.Contact"},
      {"Notes", u"IPF.StickyNote", u"IPF.StickyNote"},
      {"Journal", u"IPF.Journal", u"IPF.Journal"},
      {"LowerCase", u"IPF.contact", u"IPF.Note"},
      {"Suffixed", u"IPF.Contact.Custom", u"IPF.Note"},
      {"NoteSuffixed", u"IPF.Note.OutlookHomepage", u"IPF.Note"},
      {"Unknown", u"IPF.Imap", u"IPF.Note"},
      {"NoClass", u"", u"IPF.Note"},
  };
  std::vector<MadeFolder> folders;
  for (const Row& row : kRows) folders.push_back({row.folder, row.source_class});
  folders.push_back({"Contacts/Below", u"IPF.Task"});
  MakeStore(source_, u"Source", folders);

  CopyTree(page_, source_, target_);

  const std::map<std::string, FolderFacts> made = ReadFolders(target_);
  EXPECT_EQ(made.size(), std::size(kRows) + 2) << "with Deleted Items, which every store has";
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.folder);
    ASSERT_EQ(made.count(row.folder), 1u);
    EXPECT_EQ(made.at(row.folder).container_class, row.made_class);
  }
  EXPECT_EQ(made.at("Contacts/Below").container_class, u"IPF.Task");
}

// A folder of the same name is reused whatever its class, and the source's
// subfolders join what it holds; names match regardless of letter case. A
// name looked up and not found is no failure: nothing is logged.
TEST_F(FolderTreeCopy, MergesIntoAFolderOfTheSameName) {
  MakeStore(source_, u"Source",
            {{"Inbox", u"IPF.Note"},
             {"Inbox/New", u"IPF.Note"},
             {"Inbox/Old", u"IPF.Note"},
             {"Other", u"IPF.Note"}});
  MakeStore(
      target_, u"Target",
      {{"INBOX", u"IPF.Task", 2}, {"INBOX/Old", u"IPF.Contact", 1}, {"INBOX/Kept", u"IPF.Note"}});

  const FailureLogCapture log;
  CopyTree(page_, source_, target_);
  EXPECT_EQ(log.messages(), QStringList());

  const std::map<std::string, FolderFacts> expected{
      {"Deleted Items", {u"", 0}},        {"INBOX", {u"IPF.Task", 2}},
      {"INBOX/Old", {u"IPF.Contact", 1}}, {"INBOX/Kept", {u"IPF.Note", 0}},
      {"INBOX/New", {u"IPF.Note", 0}},    {"Other", {u"IPF.Note", 0}},
  };
  EXPECT_EQ(ReadFolders(target_), expected);
}

// Subfolders of one name under one parent, in any letter case, each get a
// folder of their own, the later numbered, with its own subtree below it.
TEST_F(FolderTreeCopy, SiblingsOfOneNameKeepFoldersOfTheirOwn) {
  MakeStore(source_, u"Source",
            {{"Inbox"},
             {"Inbox/Work", u"IPF.Note"},
             {"Inbox/WORK", u"IPF.Task"},
             {"Inbox/Work", u"IPF.Contact"},
             {"Inbox/Work/Deep"}});
  CopyTree(page_, source_, target_);
  const std::map<std::string, FolderFacts> expected{
      {"Deleted Items", {u"", 0}},
      {"Inbox", {u"IPF.Note", 0}},
      {"Inbox/Work", {u"IPF.Note", 0}},
      {"Inbox/WORK (2)", {u"IPF.Task", 0}},
      {"Inbox/Work (3)", {u"IPF.Contact", 0}},
      {"Inbox/Work (3)/Deep", {u"IPF.Note", 0}},
  };
  EXPECT_EQ(ReadFolders(target_), expected);
}

// Stop ends every level before its next subfolder; what was made stays.
TEST_F(FolderTreeCopy, StopEndsEveryLevelBeforeItsNextSubfolder) {
  MakeStore(source_, u"Source", {{"A"}, {"A/A1"}, {"A/A1/A11"}, {"A/A2"}, {"B"}, {"B/B1"}, {"C"}});
  struct Row {
    int polls;
    std::vector<std::string> made;
  };
  // Every store has Deleted Items from the start: the new one, and the source,
  // where it is the first subfolder.
  const Row kRows[] = {
      {0, {"Deleted Items"}},
      {1, {"Deleted Items"}},
      {2, {"A", "Deleted Items"}},
      {3, {"A", "A/A1", "Deleted Items"}},
      {4, {"A", "A/A1", "A/A1/A11", "Deleted Items"}},
      {5, {"A", "A/A1", "A/A1/A11", "A/A2", "Deleted Items"}},
      {8, {"A", "A/A1", "A/A1/A11", "A/A2", "B", "B/B1", "C", "Deleted Items"}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.polls);
    fs::remove(target_);
    StoppingJobPage page(row.polls);
    CopyTree(page, source_, target_);
    std::vector<std::string> made;
    for (const auto& [path, facts] : ReadFolders(target_)) made.push_back(path);
    EXPECT_EQ(made, row.made);
  }
}

class StopDuringTreeCopy : public SplitJobTest {};

// Stop while the tree is copied: no folder is begun, yet the file is cleaned,
// closed, attached and listed, and the job ends as a finished one.
TEST_F(StopDuringTreeCopy, StillEndsTheJobWithTheFileListed) {
  const fs::path source = temp_.path() / "source.pst";
  MakeStore(source, u"Source",
            {{"Inbox", u"IPF.Note", 3}, {"Inbox/Sub", u"IPF.Note", 1}, {"Sent"}});
  UseSourceFile(source);
  StoppingJobPage page(1);
  const int result =
      engines::SplitToSinglePst(page, Options(SourceFolders({"Inbox", "Inbox\\Sub"}), "",
                                              PstStoreFormat::Unicode, engines::kEncryptionNone));

  const fs::path file = output_dir() / "SingleFldSplit.pst";
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(page.running);
  EXPECT_TRUE(page.returned_to_main_page);
  EXPECT_EQ(page.shown, QStringList{RecordingJobPage::kResultsShown});
  EXPECT_EQ(page.listed, QStringList{QString::fromStdString(file.string())});
  EXPECT_TRUE(ReadFolders(file).empty()) << "nothing was copied, so the removal left nothing";
  EXPECT_EQ(ProfileStores(), std::vector<std::string>{file.string()});
  EXPECT_TRUE(SourceUnchanged());
}

}  // namespace
