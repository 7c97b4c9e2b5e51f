// Every split mode over a source whose sibling folders differ in letter case
// only (Inbox, INBOX, inbox), with a folder of an empty name and one below it,
// and one whose name holds the path separator: each message reaches the new
// files once, in a folder of its source folder's own, read back from the files
// themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QString>

#include "engines/date_range_split.h"
#include "engines/output_options.h"
#include "engines/separate_folder_split.h"
#include "engines/single_file_split.h"
#include "engines/size_split.h"
#include "engines/unreachable_folders.h"
#include "pst/messaging/messaging.h"
#include "split_job_fixture.h"
#include "store/pst_store_format.h"
#include "support/fixture_stores.h"
#include "support/pffexport_reading.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FixtureFolder;
using testing_support::NumberedMails;

constexpr int kMailsPerFolder = 8;
const pst::FileTime kFirstMail = testing_support::FileTimeOf(2024, 3, 1, 9);

// The source folders, by their subject stems; the one below the empty name
// is "Below", and the one named a\b is "separator".
const char16_t* const kStems[] = {u"Inbox", u"INBOX", u"inbox", u"unnamed", u"Below", u"separator"};

FixtureFolder MailFolder(std::u16string name, std::u16string_view stem,
                         int mails = kMailsPerFolder) {
  return {.name = std::move(name), .messages = NumberedMails(mails, stem, kFirstMail)};
}

// Where each message went: by subject, every (file, folder path) holding it.
using Places = std::map<std::string, std::vector<std::string>>;

void CollectPlaces(const pst::Store& store, pst::Nid folder, const std::string& where,
                   Places& places) {
  for (const pst::Nid message : store.Messages(folder))
    places[QString::fromStdU16String(store.ReadMessageInfo(message).subject).toStdString()]
        .push_back(where);
  for (const pst::Nid child : store.Subfolders(folder))
    CollectPlaces(
        store, child,
        where + '/' + QString::fromStdU16String(store.ReadFolder(child).name).toStdString(),
        places);
}

Places PlacesIn(const QStringList& files) {
  Places places;
  for (const QString& file : files) {
    const auto store = pst::Store::Open(file.toStdString());
    CollectPlaces(*store, store->root_folder(), fs::path(file.toStdString()).filename().string(),
                  places);
  }
  return places;
}

class SiblingFoldersSplit : public SplitJobTest {
 protected:
  void SetUp() override {
    SplitJobTest::SetUp();
    FixtureFolder unnamed = MailFolder(u"", u"unnamed");
    unnamed.subfolders = {MailFolder(u"Below", u"Below")};
    const fs::path source = temp_.path() / "siblings.pst";
    testing_support::WriteFixtureStore(
        source,
        {.folders = {MailFolder(u"Inbox", u"Inbox"), MailFolder(u"INBOX", u"INBOX"),
                     MailFolder(u"inbox", u"inbox"), unnamed, MailFolder(u"a\\b", u"separator")}});
    UseSourceFile(source);
  }

  engines::JobOptions Job() const {
    return Options(SourceFolders({"Inbox", "INBOX", "inbox", "", "\\Below", "a\\b"}), "",
                   PstStoreFormat::Unicode, engines::kEncryptionNone);
  }
};

struct ModeCase {
  const char* name;
  std::function<int(engines::JobPage&, const engines::JobOptions&)> engine;
};

// The whole year of every message.
std::vector<DateRange> Year2024() {
  return {
      {platform::OleDateTime(2024, 1, 1, 0, 0, 0), platform::OleDateTime(2024, 12, 31, 0, 0, 0)}};
}

constexpr int kSourceItems = kMailsPerFolder * std::size(kStems);

const ModeCase kModes[] = {
    {"SinglePst", engines::SplitToSinglePst},
    {"BySender",
     [](engines::JobPage& page, const engines::JobOptions& options) {
       return engines::SplitBySender(page, options, {"pat.sender@example.com"});
     }},
    {"DateRangeSingle",
     [](engines::JobPage& page, const engines::JobOptions& options) {
       return engines::SplitByDateRangeSingle(page, options, Year2024());
     }},
    {"DateRangeSeparate",
     [](engines::JobPage& page, const engines::JobOptions& options) {
       return engines::SplitByDateRangeSeparate(page, options, Year2024());
     }},
    {"SeparateFolders", engines::SplitSeparateFolders},
    {"BySize",
     [](engines::JobPage& page, const engines::JobOptions& options) {
       return engines::SizeSplit(page, options, std::int64_t{1} << 30, kSourceItems).Run();
     }},
};

class EverySplitMode : public SiblingFoldersSplit, public testing::WithParamInterface<ModeCase> {};

TEST_P(EverySplitMode, PutsEveryMessageOnceInAFolderOfItsOwn) {
  const QStringList listed = RunEngine(GetParam().engine, Job());
  const Places places = PlacesIn(listed);

  std::map<std::string, std::set<std::string>> folders_of_stem;
  std::map<std::string, std::set<std::string>> stems_in_folder;
  for (const char16_t* stem16 : kStems) {
    const std::string stem = QString::fromStdU16String(stem16).toStdString();
    for (int n = 1; n <= kMailsPerFolder; ++n) {
      const std::string subject = stem + ' ' + std::to_string(n);
      SCOPED_TRACE(subject);
      const auto found = places.find(subject);
      ASSERT_NE(found, places.end());
      ASSERT_EQ(found->second.size(), 1u) << "copied more than once";
      folders_of_stem[stem].insert(found->second.front());
      stems_in_folder[found->second.front()].insert(stem);
    }
  }
  EXPECT_EQ(places.size(), std::size(kStems) * kMailsPerFolder) << "a message nobody sent";
  for (const auto& [stem, folders] : folders_of_stem)
    EXPECT_EQ(folders.size(), 1u) << stem << " is spread over folders";
  for (const auto& [folder, stems] : stems_in_folder)
    EXPECT_EQ(stems.size(), 1u) << folder << " mixes source folders";

  EXPECT_TRUE(page_.outcome.complete());
  EXPECT_EQ(page_.outcome.copied, kSourceItems);
  EXPECT_TRUE(SourceUnchanged());
}

// Two folders of one name in one place, and a name holding a backslash beside
// a folder chain that spells the same path: a look-up by path reaches the
// first of each only. That one is copied, once; the job says which paths it
// could not split whole, and counts the others' items as not copied.
TEST_P(EverySplitMode, TellsAndCountsWhatAPathCannotReach) {
  FixtureFolder chain{.name = u"a"};
  chain.subfolders = {MailFolder(u"b", u"chain", 3)};
  const fs::path source = temp_.path() / "shared_paths.pst";
  testing_support::WriteFixtureStore(
      source, {.folders = {MailFolder(u"Work", u"first", 8), MailFolder(u"Work", u"second", 5),
                           chain, MailFolder(u"a\\b", u"twin", 4)}});
  UseSourceFile(source);
  const QStringList paths = SourceFolders({"Work", "a\\b"});

  const Places places = PlacesIn(RunEngine(
      GetParam().engine, Options(paths, "", PstStoreFormat::Unicode, engines::kEncryptionNone)));

  std::set<std::string> expected;
  for (int n = 1; n <= 8; ++n) expected.insert("first " + std::to_string(n));
  for (int n = 1; n <= 3; ++n) expected.insert("chain " + std::to_string(n));
  std::set<std::string> copied;
  for (const auto& [subject, where] : places) {
    EXPECT_EQ(where.size(), 1u) << subject << " copied more than once";
    copied.insert(subject);
  }
  EXPECT_EQ(copied, expected);
  EXPECT_EQ(page_.outcome.lost, 5 + 4);
  EXPECT_TRUE(page_.shown.contains(engines::UnreachableFoldersMessage({paths, 5 + 4})));
}

INSTANTIATE_TEST_SUITE_P(Engines, EverySplitMode, testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// An independent reader finds the case variants apart: the later ones are
// numbered in the new file.
TEST_F(SiblingFoldersSplit, IndependentReaderFindsTheSiblingsApart) {
  const QStringList listed = RunEngine(engines::SplitToSinglePst, Job());
  ASSERT_EQ(listed.size(), 1);
  const testing_support::FolderItemCounts counts =
      testing_support::ItemsPerFolderByPffExport(listed[0].toStdString());
  EXPECT_EQ(counts.at("Inbox"), kMailsPerFolder);
  EXPECT_EQ(counts.at("INBOX (2)"), kMailsPerFolder);
  EXPECT_EQ(counts.at("inbox (3)"), kMailsPerFolder);
}

}  // namespace
